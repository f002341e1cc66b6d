/*
 * Implements Dialogs with Qt's message box, file, input, colour, print and print-preview dialogs,
 * each built on the stack and run modally with exec, so every method returns only once the user is
 * done. dialogs() hands out a function-local QtDialogs unless setDialogs has stored a replacement
 * in current(), which holds the pointer without owning it. The filter helpers turn the program's
 * "Description|pattern" strings into Qt's ";;"-joined filters. runFileDialog compares the two
 * forms they produce to decide whether the dialog shows captions alone.
 */
#include "platform/ui/dialogs.h"

#include "platform/apptitle.h"
#include "platform/ui/singleline.h"

#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QApplication>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>

namespace {

// Icon::None, and any value the switch does not name, ends at NoIcon.
QMessageBox::Icon toQt(Dialogs::Icon icon)
{
    switch (icon) {
    case Dialogs::Icon::Information: return QMessageBox::Information;
    case Dialogs::Icon::Question: return QMessageBox::Question;
    case Dialogs::Icon::Warning: return QMessageBox::Warning;
    case Dialogs::Icon::Critical: return QMessageBox::Critical;
    case Dialogs::Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

// Shared by openFile and saveFile. Only an open request with mustExist restricts the choice to
// existing files. Cancel, or an accepted dialog with no file, gives nullopt; otherwise the first
// selected path.
std::optional<QString> runFileDialog(QWidget *parent, const Dialogs::FileRequest &request,
                                     QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(parent, request.title, request.fileName);
    const QStringList listing = qtListingFilters(request.filter);
    // A filter that lists other files than its caption says shows its caption alone.
    if (listing != qtFileFilter(request.filter).split(QStringLiteral(";;")))
        dialog.setOption(QFileDialog::HideNameFilterDetails);
    // The listing filters, not the shown ones, decide which files appear, so a "*.*" turned into
    // "*" takes effect here.
    dialog.setNameFilters(listing);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen && request.mustExist ? QFileDialog::ExistingFile
                                                                            : QFileDialog::AnyFile);
    if (!request.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(request.defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

class QtDialogs final : public Dialogs {
public:
    // Buttons get French captions and explicit roles. The answer is found by matching
    // clickedButton against the buttons made here, so a box closed without a click on any of them
    // returns Closed.
    Answer message(QWidget *parent, const QString &text, const QString &title, Icon icon,
                   Buttons buttons, Answer defaultAnswer) override
    {
        // The program joins the lines of its messages with CR LF; the box breaks lines at LF.
        QMessageBox box(toQt(icon), title.isEmpty() ? AppTitle : title,
                        QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")),
                        QMessageBox::NoButton, parent);
        struct Choice { Answer answer; QString caption; QMessageBox::ButtonRole role; };
        QList<Choice> choices;
        switch (buttons) {
        case Buttons::Ok: choices = {{Answer::Ok, QStringLiteral("OK"), QMessageBox::AcceptRole}}; break;
        case Buttons::OkCancel:
            choices = {{Answer::Ok, QStringLiteral("OK"), QMessageBox::AcceptRole},
                       {Answer::Cancel, QStringLiteral("Annuler"), QMessageBox::RejectRole}};
            break;
        case Buttons::YesNo:
            choices = {{Answer::Yes, QStringLiteral("&Oui"), QMessageBox::YesRole},
                       {Answer::No, QStringLiteral("&Non"), QMessageBox::NoRole}};
            break;
        case Buttons::YesNoCancel:
            choices = {{Answer::Yes, QStringLiteral("&Oui"), QMessageBox::YesRole},
                       {Answer::No, QStringLiteral("&Non"), QMessageBox::NoRole},
                       {Answer::Cancel, QStringLiteral("Annuler"), QMessageBox::RejectRole}};
            break;
        case Buttons::RetryCancel:
            choices = {{Answer::Retry, QStringLiteral("&Réessayer"), QMessageBox::AcceptRole},
                       {Answer::Cancel, QStringLiteral("Annuler"), QMessageBox::RejectRole}};
            break;
        }
        // Pairs each added button with its Answer so the clicked one can be mapped back after
        // exec.
        QList<QPair<QAbstractButton *, Answer>> made;
        for (const Choice &c : choices) {
            QPushButton *b = box.addButton(c.caption, c.role);
            made.append({b, c.answer});
            // A defaultAnswer that matches none of the buttons leaves the box's own default in
            // place.
            if (c.answer == defaultAnswer)
                box.setDefaultButton(b);
        }
        box.exec();
        for (const auto &[button, answer] : made)
            if (box.clickedButton() == button)
                return answer;
        return Answer::Closed;
    }

    std::optional<QString> openFile(QWidget *parent, const FileRequest &request) override
    {
        return runFileDialog(parent, request, QFileDialog::AcceptOpen);
    }

    std::optional<QString> saveFile(QWidget *parent, const FileRequest &request) override
    {
        return runFileDialog(parent, request, QFileDialog::AcceptSave);
    }

    std::optional<QString> inputBox(QWidget *parent, const QString &prompt, const QString &title,
                                    const QString &defaultText) override
    {
        QInputDialog dialog(parent);
        // An empty title falls back to AppTitle, as in message.
        dialog.setWindowTitle(title.isEmpty() ? AppTitle : title);
        dialog.setLabelText(prompt);
        dialog.setInputMode(QInputDialog::TextInput);
        dialog.setTextValue(defaultText);
        // Every text the program asks for is one line: a pasted line break becomes a space.
        if (auto *box = dialog.findChild<QLineEdit *>()) {
            keepOnOneLine(box);
            // The text proposed is selected, to be typed over, with its beginning in view (the
            // dialog selects it all when it shows, which leaves its end in view).
            QTimer::singleShot(0, box, [box] {
                // Moving to the end and then home while selecting selects the whole text with the
                // cursor, and so the view, at its start. Run on a zero timer, it comes after the
                // dialog's own select-all.
                box->end(false);
                box->home(true);
            });
        }
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.textValue();
    }

    // The high-resolution A4 printer lives in this frame. The lambda captures paint and the
    // printer by reference, which stays valid because exec blocks until the dialog closes.
    void printPreview(QWidget *parent, const QString &title, const std::function<void(QPrinter *)> &paint) override
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageSize(QPageSize(QPageSize::A4));
        QPrintPreviewDialog dialog(&printer, parent);
        dialog.setWindowTitle(title);
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter *target) {
            // The wait cursor covers each drawing of the pages the preview asks for, and is
            // restored after it.
            QApplication::setOverrideCursor(Qt::WaitCursor);
            paint(target);
            QApplication::restoreOverrideCursor();
        });
        // Large enough to read a page.
        if (const QWidget *owner = parent ? parent->window() : nullptr)
            dialog.resize(owner->size().expandedTo(QSize(800, 700)));
        dialog.exec();
    }

    // The range is set on the printer before the dialog is built, so the dialog opens with
    // selection or all pages already chosen. The page-range option is turned off.
    bool printDialog(QWidget *parent, QPrinter &printer, const QString &title, bool selectionChosen) override
    {
        printer.setPrintRange(selectionChosen ? QPrinter::Selection : QPrinter::AllPages);
        QPrintDialog dialog(&printer, parent);
        dialog.setWindowTitle(title);
        dialog.setOption(QAbstractPrintDialog::PrintSelection, true);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
        return dialog.exec() == QDialog::Accepted;
    }

    std::optional<QColor> chooseColor(QWidget *parent, const QColor &preset) override
    {
        // The preset is the colour the dialog starts on; cancel gives nullopt rather than any
        // colour.
        QColorDialog dialog(preset, parent);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.selectedColor();
    }
};

// A function-local static, so the pointer starts as nullptr before any call; dialogs() and
// setDialogs share it.
Dialogs *&current()
{
    static Dialogs *replacement = nullptr;
    return replacement;
}

}  // namespace

// The base version runs the dialog's own event loop; a replacement can override it.
int Dialogs::runModal(QDialog *dialog)
{
    return dialog->exec();
}

Dialogs &dialogs()
{
    // Built on first call and returned only while no replacement is set. Because current() is
    // checked on every call, setDialogs(nullptr) restores it.
    static QtDialogs system;
    return current() ? *current() : system;
}

void setDialogs(Dialogs *replacement)
{
    current() = replacement;
}

// Walks description/pattern pairs, dropping an odd last part, and joins them with ";;". Example:
// "Texte|*.txt;*.lst" gives "Texte (*.txt *.lst)"; "Fiche (*.fdp)|*.fdp" stays "Fiche (*.fdp)".
QString qtFileFilter(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString &description = parts[i];
        // Qt separates the patterns of one filter with spaces, where the program's form uses
        // semicolons.
        const QString patterns = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
        // A description that already names its patterns in brackets is kept as it is.
        out << (description.contains(QLatin1Char('(')) ? description
                                                        : description + QStringLiteral(" (") + patterns + QLatin1Char(')'));
    }
    return out.join(QStringLiteral(";;"));
}

// shown[i / 2] is the caption for pair i, so both lists are walked in step. Example: "Tous|*.*" is
// shown as "Tous (*.*)" and listed as "Tous (*.*) (*)". The dialog then hides the last brackets
// and displays "Tous (*.*)" while matching "*".
QStringList qtListingFilters(const QString &filter)
{
    const QStringList shown = qtFileFilter(filter).split(QStringLiteral(";;"));
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    bool differs = false;
    for (int i = 0; i + 1 < parts.size() && i / 2 < shown.size(); i += 2) {
        // Doubled or trailing semicolons leave empty parts, which are skipped.
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        // "*.*" means every file, a name without a dot included, as Windows' own dialogs read
        // it; Qt's dialog (on Linux, and on Windows where the native one cannot be had) would
        // hide such names.
        for (QString &pattern : patterns) {
            // Trimmed, so a "*.*" with spaces around it is still recognised.
            if (pattern.trimmed() == QLatin1String("*.*")) {
                pattern = QStringLiteral("*");
                differs = true;
            }
        }
        out << shown[i / 2] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    // Without any "*.*" the result equals qtFileFilter split on ";;". runFileDialog relies on that
    // equality to leave the filter details visible.
    return differs ? out : shown;
}
