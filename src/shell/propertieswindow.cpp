/*
 * Counts what a scenario's text holds and builds the properties dialog for a document.
 * countScenario walks every block of a QTextDocument, adding up pictures, characters, words and
 * non-blank paragraphs. frmProprietes adds one selectable plain-text label row per value to a
 * form: first the file rows taken from cheminFichier, then rows that depend on whether the
 * document is a sheet or a scenario. Afficher shows the dialog modally and drops it when it
 * closes.
 */
#include "shell/propertieswindow.h"

#include "platform/textfile.h"
#include "platform/ui/dialogs.h"
#include "scenario/scenariowindow.h"
#include "shell/documentwindow.h"
#include "sheet/fichedeperso.h"
#include "sheet/sheetwindow.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>

ScenarioFigures countScenario(const QTextDocument &document)
{
    ScenarioFigures figures;
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    // block.text() leaves out the paragraph separator, so no paragraph end is counted as a
    // character. For example, "Le chat dort" followed by one picture gives 1 picture, 12
    // characters, 3 words and 1 paragraph.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        // Every character of an image-format fragment is one picture. Two adjacent pictures
        // sharing a format form one fragment of length 2 and count 2.
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                figures.pictures += int(it.fragment().length());
        // A picture stands in the text as one object character: it is no word nor letter.
        QString words = text;
        words.remove(QChar::ObjectReplacementCharacter);
        figures.characters += int(words.size());
        // Splitting on runs of whitespace with SkipEmptyParts ignores leading and trailing blanks,
        // so "  a  b " gives 2 words.
        const QStringList parts = words.split(blanks, Qt::SkipEmptyParts);
        figures.words += int(parts.size());
        // A paragraph of only blanks is not counted, but one holding only a picture is.
        if (!words.trimmed().isEmpty() || text.contains(QChar::ObjectReplacementCharacter))
            ++figures.paragraphs;
    }
    return figures;
}

frmProprietes::frmProprietes(DocumentWindow *document, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmProprietes"));
    setWindowTitle(QStringLiteral("Propriétés de « %1 »").arg(document->windowTitle()));
    auto *form = new QFormLayout;
    const auto line = [&](const char *name, const QString &caption, const QString &value) {
        auto *shown = new QLabel(value, this);
        shown->setObjectName(QString::fromLatin1(name));
        shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
        shown->setTextFormat(Qt::PlainText);
        form->addRow(caption, shown);
    };

    const QString path = document->cheminFichier();
    const QFileInfo file(path);
    // The default locale formats the numbers and the date of change.
    const QLocale french;
    // An empty path means the document was never saved, so that single row is all the file part
    // shows.
    if (path.isEmpty()) {
        line("fichier", QStringLiteral("Fichier :"), QStringLiteral("jamais enregistré"));
    } else {
        line("fichier", QStringLiteral("Fichier :"), file.fileName());
        line("dossier", QStringLiteral("Dossier :"), QDir::toNativeSeparators(file.absolutePath()));
        // The file may have been moved or deleted since it was opened. Then the size row says so
        // and no date row is added.
        if (file.exists()) {
            line("taille", QStringLiteral("Taille :"), TextFile::describeSize(file.size()));
            line("modifie", QStringLiteral("Modifié le :"),
                 french.toString(file.lastModified(), QLocale::ShortFormat));
        } else {
            line("taille", QStringLiteral("Taille :"), QStringLiteral("le fichier n'existe plus"));
        }
    }

    // qobject_cast picks the kind. A document that is neither a sheet nor a scenario gets the file
    // rows only.
    if (auto *sheet = qobject_cast<fdpForm1 *>(document)) {
        line("personnage", QStringLiteral("Personnage :"), sheet->value(u"Text3(0)"));
        line("joueur", QStringLiteral("Joueur :"), sheet->value(u"Text2"));
        line("gloire", QStringLiteral("Gloire :"), sheet->value(u"Text13"));
    } else if (auto *scenario = qobject_cast<frmDocument *>(document)) {
        const ScenarioFigures figures = countScenario(*scenario->rtfText->document());
        line("mots", QStringLiteral("Mots :"), french.toString(figures.words));
        line("caracteres", QStringLiteral("Caractères :"), french.toString(figures.characters));
        line("paragraphes", QStringLiteral("Paragraphes :"), french.toString(figures.paragraphs));
        line("images", QStringLiteral("Images :"), french.toString(figures.pictures));
    }

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *close = buttons->addButton(QStringLiteral("Fermer"), QDialogButtonBox::AcceptRole);
    close->setObjectName(QStringLiteral("fermer"));
    close->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // SetFixedSize makes the dialog take the size of its contents, and it cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void frmProprietes::Afficher(DocumentWindow *document, QWidget *parent)
{
    frmProprietes dialog(document, parent);
    dialogs().runModal(&dialog);
}
