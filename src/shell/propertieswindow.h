#pragma once

#include <QDialog>

class DocumentWindow;
class QTextDocument;

// What a scenario's text holds, as its properties show it.
struct ScenarioFigures {
    int words = 0;
    int characters = 0;   // every character but the paragraph ends
    int paragraphs = 0;   // paragraphs holding some text
    int pictures = 0;
};
ScenarioFigures countScenario(const QTextDocument &document);

// « Propriétés » of the active document: its file (name, folder, size, date of change, or
// « jamais enregistré »), then for a sheet the character's name, the player and the glory, for a
// scenario its words, characters, paragraphs and pictures. Each value is a label named after its
// line ("fichier", "dossier", "taille", "modifie", "personnage", "joueur", "gloire", "mots",
// "caracteres", "paragraphes", "images").
class frmProprietes : public QDialog {
    Q_OBJECT
public:
    explicit frmProprietes(DocumentWindow *document, QWidget *parent = nullptr);

    static void Afficher(DocumentWindow *document, QWidget *parent);
};
