#pragma once

#include <QColor>
#include <QString>
#include <functional>
#include <optional>

class QDialog;
class QPrinter;
class QWidget;

// The system's dialogs, behind one interface so that tests can answer them and read back
// what was asked. The program uses dialogs() everywhere; tests install their own.
class Dialogs {
public:
    enum class Icon { None, Information, Question, Warning, Critical };
    enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
    enum class Answer { Ok, Cancel, Yes, No, Retry, Closed };

    struct FileRequest {
        QString title;
        QString filter;          // "Description|pattern|Description|pattern", as the program writes it
        QString defaultSuffix;   // without the dot; empty for none
        QString fileName;        // proposed name or folder
        bool mustExist = false;  // open: the file must exist
    };

    virtual ~Dialogs() = default;

    // A message box; the title defaults to the application's title when empty.
    virtual Answer message(QWidget *parent, const QString &text, const QString &title, Icon icon,
                           Buttons buttons, Answer defaultAnswer) = 0;
    // The chosen file's full path, or nothing on cancel.
    virtual std::optional<QString> openFile(QWidget *parent, const FileRequest &request) = 0;
    virtual std::optional<QString> saveFile(QWidget *parent, const FileRequest &request) = 0;
    // The text typed, or nothing on cancel.
    virtual std::optional<QString> inputBox(QWidget *parent, const QString &prompt,
                                            const QString &title, const QString &defaultText) = 0;
    // The colour chosen, or nothing on cancel.
    virtual std::optional<QColor> chooseColor(QWidget *parent, const QColor &preset) = 0;

    // The print dialog on the printer given, under the title given. Printing the selection is
    // offered, and chosen beforehand when asked; page ranges are not offered. True when the user
    // chose to print: the printer then holds the choices (printer, copies, selection or all).
    virtual bool printDialog(QWidget *parent, QPrinter &printer, const QString &title,
                             bool selectionChosen) = 0;

    // The print preview of pages that `paint` draws on the printer it is given (the preview's,
    // or the one the user prints on from it), under the title given.
    virtual void printPreview(QWidget *parent, const QString &title, const std::function<void(QPrinter *)> &paint) = 0;

    // Shows one of the program's own modal windows (the program's message box) and returns its
    // result code. Tests act on the window instead of running its event loop.
    virtual int runModal(QDialog *dialog);

    // Shorthand for a message with an OK button only.
    void inform(QWidget *parent, const QString &text, const QString &title = {},
                Icon icon = Icon::None)
    {
        message(parent, text, title, icon, Buttons::Ok, Answer::Ok);
    }
};

Dialogs &dialogs();
// Installs other dialogs (tests); nullptr goes back to the system's.
void setDialogs(Dialogs *replacement);

// "Fiche de Perso (*.fdp)|*.fdp" -> "Fiche de Perso (*.fdp)": the filter as Qt's dialogs take it.
QString qtFileFilter(const QString &filter);
// The filters a file dialog lists files by, one per choice. Where a pattern would list other
// files than the program's own system lists ("*.*" hides names without a dot outside Windows),
// each choice is its caption followed by the patterns really used in brackets; the dialog then
// shows the captions alone (QFileDialog::HideNameFilterDetails keeps what comes before the last
// brackets).
QStringList qtListingFilters(const QString &filter);
