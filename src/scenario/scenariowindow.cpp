/*
 * A scenario window: a text box that copies selections as RTF, pastes RTF, images and HTML
 * pictures, and opens links on Ctrl+click; and frmDocument, which holds the box, lays it out in
 * twips and carries out saving, opening, recovery copies, printing, PDF export and character
 * formatting. Opening reads into a new document and gives it to the box only on success. Before
 * each save, confirmLosingContent asks about the elements that tellWhatIsLost reported for that
 * file. ScenChange is set by every text change and cleared after an open. Recovery copies are
 * written step by step by ScenarioCopy, which gives up when the box gets another document.
 */
#include "scenario/scenariowindow.h"

#include "platform/filereason.h"
#include "platform/textfile.h"
#include "platform/twips.h"
#include "platform/ui/dialogs.h"
#include "scenario/rtf/rtfobjects.h"
#include "scenario/rtf/rtfreader.h"
#include "scenario/rtf/rtfwriter.h"
#include "scenario/scenariofile.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMimeData>
#include <QMouseEvent>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QPointer>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace {

const QString RtfMime = QStringLiteral("text/rtf");
const QString RtfFilter = QStringLiteral("Fichiers rtf (*.rtf)|*.rtf");

// The value a selection holds for one property, or nothing when the selection mixes two values.
std::optional<bool> uniform(const QTextCursor &selection, const std::function<bool(const QTextCharFormat &)> &get)
{
    const int start = selection.selectionStart();
    const int end = selection.selectionEnd();
    std::optional<bool> value;
    QTextDocument *document = selection.document();
    for (QTextBlock block = document->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // A fragment counts when any of its characters lies inside [start, end): with a
            // selection of 5 to 10, a fragment at 0 of length 5 ends at 5 and is skipped, and one
            // at 9 of length 3 counts.
            if (fragment.position() + fragment.length() <= start || fragment.position() >= end)
                continue;
            const bool v = get(fragment.charFormat());
            // The first fragment that disagrees ends the walk.
            if (value && *value != v)
                return std::nullopt;
            value = v;
        }
    }
    if (!value)   // nothing but paragraph ends selected: the format at the cursor
        value = get(selection.charFormat());
    return value;
}

}  // namespace

QMimeData *ScenarioTextBox::createMimeDataFromSelection() const
{
    auto *data = new QMimeData;
    // Runs with no font or size of their own are written with the document's default font, so the
    // copy shows as the box does.
    const QByteArray markup = Rtf::write(textCursor().selection(), document()->defaultFont());
    // The plain text is the RTF markup itself, so a paste that finds markup in the text reads it
    // back as RTF.
    data->setText(QString::fromLatin1(markup));
    data->setData(RtfMime, markup);
    return data;
}

bool ScenarioTextBox::canInsertFromMimeData(const QMimeData *source) const
{
    return source->hasText() || source->hasFormat(RtfMime) || source->hasImage()
           || QTextEdit::canInsertFromMimeData(source);
}

// The order of tries: the text, encoded by TextFile::encode; then the text/rtf data when the text
// is not RTF; an RTF that reads goes in as a fragment; otherwise pictures; otherwise the plain
// text.
void ScenarioTextBox::insertFromMimeData(const QMimeData *source)
{
    QByteArray markup;
    if (source->hasText())
        markup = TextFile::encode(source->text());
    if (!Rtf::looksLikeRtf(markup) && source->hasFormat(RtfMime))
        markup = source->data(RtfMime);
    QTextCursor cursor = textCursor();
    if (Rtf::looksLikeRtf(markup)) {
        QTextDocument pasted;
        // A fragment carries picture names, but the resources stay with the document they came
        // from, as Imprimer notes. The box's document restores them after the insert, while pasted
        // still exists.
        if (Rtf::read(markup, pasted).ok) {
            cursor.insertFragment(QTextDocumentFragment(&pasted));
            Rtf::restorePictureResources(*document());
            ensureCursorVisible();
            return;
        }
    }
    // This is reached when there is no RTF, or when the RTF failed to read.
    if (insertPictures(source))
        return;
    // Text that is not RTF markup goes in as it stands; no text at all removes the selection.
    cursor.insertText(source->hasText() ? source->text() : QString());
    ensureCursorVisible();
}

bool ScenarioTextBox::insertPictures(const QMimeData *source)
{
    QTextCursor cursor = textCursor();
    // Image data comes before HTML. A null image returns false without trying the HTML, so the
    // caller inserts the plain text.
    if (source->hasImage()) {
        const QImage image = qvariant_cast<QImage>(source->imageData());
        if (image.isNull())
            return false;
        Rtf::insertPicture(cursor, Rtf::pictureFromImage(image));
        ensureCursorVisible();
        return true;
    }
    // Only HTML that contains "<img", in any case, is rebuilt; any other HTML leaves the paste to
    // plain text.
    if (!source->hasHtml() || !source->html().contains(QLatin1String("<img"), Qt::CaseInsensitive))
        return false;
    // HTML with pictures: its text, and each picture it carries within itself (a data: address)
    // as a picture of the scenario. Nothing is fetched from elsewhere.
    QTextDocument html;
    html.setHtml(source->html());
    QTextDocument pasted;
    QTextCursor out(&pasted);
    bool pictures = false;
    for (QTextBlock b = html.begin(); b.isValid(); b = b.next()) {
        // Each block after the first starts a new paragraph in pasted. Text fragments are copied
        // as bare text, without the HTML's character format.
        if (b != html.begin())
            out.insertBlock();
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (!f.charFormat().isImageFormat()) {
                out.insertText(f.text());
                continue;
            }
            const QString name = f.charFormat().toImageFormat().name();
            const qsizetype comma = name.indexOf(QLatin1Char(','));
            // For a name such as "data:image/png;base64,…", the part before the first comma ends
            // in ";base64" and the payload is what follows that comma. Any other name, such as a
            // web address, is skipped and its picture dropped.
            if (!name.startsWith(QLatin1String("data:image/"), Qt::CaseInsensitive) || comma < 0
                || !name.left(comma).endsWith(QLatin1String(";base64"), Qt::CaseInsensitive))
                continue;
            const QImage picture = QImage::fromData(QByteArray::fromBase64(name.mid(comma + 1).toLatin1()));
            // Bytes that do not decode as an image are skipped as well.
            if (picture.isNull())
                continue;
            Rtf::insertPicture(out, Rtf::pictureFromImage(picture));
            pictures = true;
        }
    }
    // HTML whose pictures were all skipped falls back to the plain-text insert.
    if (!pictures)
        return false;
    cursor.insertFragment(QTextDocumentFragment(&pasted));
    Rtf::restorePictureResources(*document());
    ensureCursorVisible();
    return true;
}

void ScenarioTextBox::mouseReleaseEvent(QMouseEvent *event)
{
    // A left-button release with Ctrl held over a link is consumed; any other release goes to
    // QTextEdit, which ends selections and the like.
    if (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ControlModifier)
        && openLinkAt(event->position().toPoint())) {
        event->accept();
        return;
    }
    QTextEdit::mouseReleaseEvent(event);
}

bool ScenarioTextBox::openLinkAt(const QPoint &position)
{
    const QString href = anchorAt(position);
    if (href.isEmpty())
        return false;
    // The address is trimmed before it becomes a QUrl. A link that Rtf::isOpenableLink refuses is
    // not opened, and a message explains why.
    if (Rtf::isOpenableLink(href)) {
        QDesktopServices::openUrl(QUrl(href.trimmed()));
        return true;
    }
    dialogs().message(this,
                      QStringLiteral("Ce lien ne s'ouvre pas depuis un scénario : « %1 ».\r\n"
                                     "Seules les adresses web (http, https) et de messagerie (mailto) s'ouvrent. "
                                     "Un document ne doit pas pouvoir lancer un programme ni ouvrir un fichier.")
                          .arg(href),
                      QStringLiteral("Lien non ouvert"), Dialogs::Icon::Warning, Dialogs::Buttons::Ok,
                      Dialogs::Answer::Ok);
    // A refused link still returns true, so the Ctrl+click is consumed.
    return true;
}

void ScenarioTextBox::copyToClipboard()
{
    if (!textCursor().hasSelection())
        return;
    QClipboard *clipboard = QApplication::clipboard();
    clipboard->clear();
    // The clipboard takes ownership of the QMimeData that createMimeDataFromSelection allocates.
    clipboard->setMimeData(createMimeDataFromSelection());
}

void ScenarioTextBox::pasteFromClipboard()
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    // When the clipboard holds nothing, the selection is removed, as a paste of nothing would
    // remove it.
    if (data) {
        insertFromMimeData(data);
    } else {
        textCursor().removeSelectedText();
    }
}

frmDocument::frmDocument(QWidget *parent) : DocumentWindow(parent)
{
    setObjectName(QStringLiteral("frmDocument"));
    rtfText = new ScenarioTextBox(this);
    rtfText->setObjectName(QStringLiteral("rtfText"));
    rtfText->setLineWrapMode(QTextEdit::FixedPixelWidth);
    rtfText->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // ouvrir sets ScenChange back to false after a successful open; restoreRecovery sets it to
    // true.
    connect(rtfText, &QTextEdit::textChanged, this, [this] {
        ScenChange = true;
        emit contentsChanged();
    });
    // The window's focus is the text box's: typing goes into it as soon as the window opens.
    setFocusProxy(rtfText);
    // This is the same size as designedFrameSize.
    resize(Twips::size(3744, 2496));
    layOut();
}

QSize frmDocument::designedFrameSize() const
{
    return Twips::size(3744, 2496);
}

QSize frmDocument::minimumSizeHint() const
{
    const QFontMetrics metrics = rtfText->fontMetrics();
    const int frame = 2 * rtfText->frameWidth();
    // The minimum leaves room for 12 average characters, both frame borders and the 400-twip wrap
    // margin, and is two lines tall. The 200 twips that layOut takes off each side are added on
    // top.
    const QSize box(metrics.averageCharWidth() * 12 + frame + Twips::toPixels(400),
                    metrics.lineSpacing() * 2 + frame);
    return box + Twips::size(200, 200);
}

void frmDocument::resizeEvent(QResizeEvent *event)
{
    DocumentWindow::resizeEvent(event);
    layOut();
}

void frmDocument::layOut()
{
    // 100 twips in from the left and top, 200 twips narrower and lower than the window; lines
    // wrap 400 twips short of the box's width. A window too small keeps the last layout.
    const int in = Twips::toPixels(100);
    const int w = width() - Twips::toPixels(200);
    const int h = height() - Twips::toPixels(200);
    if (w <= 0 || h <= 0)
        return;
    rtfText->setGeometry(in, in, w, h);
    const int wrap = w - Twips::toPixels(400);
    if (wrap > 0)
        rtfText->setLineWrapColumnOrWidth(wrap);
}

bool frmDocument::Enregistrer()
{
    // A window with a file writes it in place. A plain-text file that was opened has a proposed
    // RTF name, which goes to Save As. A new scenario asks for a path.
    if (!isUntitled())
        return ecrire(filePath_);
    if (!proposedFile_.isEmpty())
        return EnregistrerSous();
    Dialogs::FileRequest request;
    request.title = QStringLiteral("Enregistrer");
    request.filter = RtfFilter;
    const std::optional<QString> path = dialogs().saveFile(this, request);
    return path && ecrire(*path);
}

bool frmDocument::EnregistrerSous()
{
    Dialogs::FileRequest request;
    request.title = QStringLiteral("Enregistrer sous");
    request.filter = RtfFilter;
    request.fileName = proposedFile_;
    const std::optional<QString> path = dialogs().saveFile(this, request);
    // The title and path change only after the write succeeds. Clearing proposedFile_ makes the
    // next Enregistrer write in place.
    if (!path || !ecrire(*path))
        return false;
    setWindowTitle(*path);
    filePath_ = *path;
    proposedFile_.clear();
    return true;
}

bool frmDocument::ecrire(const QString &path)
{
    // A refused confirmation returns false and nothing is written.
    if (!confirmLosingContent(path))
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString reason = ScenarioFile::save(path, *rtfText->document());
    QApplication::restoreOverrideCursor();
    // On failure the dialog shows the path and the system's reason; save leaves the previous file
    // whole.
    if (reason.isEmpty())
        return true;
    dialogs().message(this,
                      QStringLiteral("Le scénario n'a pas pu être enregistré dans le fichier « ") + path
                          + QStringLiteral(" ».\r\n") + reason,
                      QStringLiteral("Erreur lors de l'enregistrement"), Dialogs::Icon::Critical,
                      Dialogs::Buttons::Ok, Dialogs::Answer::Ok);
    return false;
}

bool frmDocument::ouvrir(const QString &path)
{
    // Read into a document of its own first, so that a file that cannot be read leaves the text
    // as it was; then the box takes that document whole, without copying it.
    auto *read = new QTextDocument(rtfText);
    // The new document takes the box's current default font, which runs with no font of their own
    // show.
    read->setDefaultFont(rtfText->document()->defaultFont());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ScenarioFile::LoadOutcome outcome = ScenarioFile::load(path, *read);
    if (outcome.ok)
        rtfText->setDocument(read);
    QApplication::restoreOverrideCursor();
    // On failure the box keeps its previous document, and the document that was read is deleted
    // before the message.
    if (!outcome.ok) {
        delete read;
        dialogs().message(this,
                          QStringLiteral("Le fichier « ") + QDir::toNativeSeparators(path)
                              + QStringLiteral(" » n'a pas pu être ouvert.\r\n")
                              + outcome.error,
                          QStringLiteral("Erreur lors de l'ouverture"), Dialogs::Icon::Critical,
                          Dialogs::Buttons::Ok, Dialogs::Answer::Ok);
        return false;
    }
    setWindowTitle(path);
    if (outcome.rtf) {
        // An RTF file becomes the save target as it stands.
        filePath_ = path;
        proposedFile_.clear();
    } else {
        // Its text, not its file: saving proposes the same name as RTF beside it.
        filePath_.clear();
        const QFileInfo info(path);
        proposedFile_ = info.dir().filePath(info.completeBaseName() + QStringLiteral(".rtf"));
    }
    ScenChange = false;   // read, not changed
    // The record is reset even when nothing is lost, so a previous file's losses cannot make a
    // later save ask.
    tellWhatIsLost(path, outcome.lost);
    return true;
}

namespace {

// Gives up, with no bytes, when the box was given another document meanwhile (a file opened).
class ScenarioCopy final : public DocumentWindow::RecoveryCopy {
public:
    // The box and its document are held by QPointer; the writer starts on the document the box has
    // now.
    explicit ScenarioCopy(const QTextEdit *box) : box_(box), document_(box->document()), writer_(*box->document()) {}
    bool step(qint64 budgetNs) override
    {
        // When the box or its document is destroyed, or the box now shows another document, the
        // copy ends at once and gone_ makes take() return no bytes.
        if (!box_ || !document_ || box_->document() != document_) {
            gone_ = true;
            return true;
        }
        return writer_.step(budgetNs);
    }
    QByteArray take() override { return gone_ ? QByteArray() : writer_.take(); }

private:
    QPointer<const QTextEdit> box_;
    QPointer<QTextDocument> document_;
    Rtf::StepWriter writer_;
    bool gone_ = false;
};

}  // namespace

std::unique_ptr<DocumentWindow::RecoveryCopy> frmDocument::startRecoveryCopy() const
{
    // Each call starts a new copy of the box's current document.
    return std::make_unique<ScenarioCopy>(rtfText);
}

QString frmDocument::restoreRecovery(const QString &copyPath, const QString &filePath)
{
    auto *read = new QTextDocument(rtfText);
    read->setDefaultFont(rtfText->document()->defaultFont());
    // This reads like ouvrir, without the wait cursor or a dialog; the caller gets the reason as a
    // string, empty on success.
    const ScenarioFile::LoadOutcome outcome = ScenarioFile::load(copyPath, *read);
    if (!outcome.ok) {
        delete read;
        // A failure that brings no reason is given one in French.
        return outcome.error.isEmpty() ? QStringLiteral("la copie n'est pas un texte RTF lisible") : outcome.error;
    }
    rtfText->setDocument(read);
    // With an empty filePath, the title and the save target stay as they were.
    if (!filePath.isEmpty()) {
        setWindowTitle(filePath);
        filePath_ = filePath;
        proposedFile_.clear();
    }
    // The restored text counts as unsaved.
    ScenChange = true;
    return {};
}

void frmDocument::tellWhatIsLost(const QString &path, const QStringList &lost)
{
    lostFrom_.clear();
    lost_ = lost;
    if (lost.isEmpty())
        return;
    // The path is stored in absolute form, and confirmLosingContent compares against the same
    // form.
    lostFrom_ = QFileInfo(path).absoluteFilePath();
    dialogs().message(this,
                      QStringLiteral("Le fichier « %1 » contient des éléments qu'un scénario ne peut pas garder :\r\n- %2\r\n"
                                     "Ils ne sont pas affichés, et un enregistrement du scénario ne les gardera pas.")
                          .arg(path, lost.join(QStringLiteral("\r\n- "))),
                      QStringLiteral("Éléments non repris"), Dialogs::Icon::Warning, Dialogs::Buttons::Ok,
                      Dialogs::Answer::Ok);
}

bool frmDocument::confirmLosingContent(const QString &path)
{
    // Only a save to the very file whose losses were reported asks; any other path saves without a
    // question.
    if (lostFrom_.isEmpty() || QFileInfo(path).absoluteFilePath() != lostFrom_)
        return true;
    // The default answer is No, so only an explicit Yes overwrites the file.
    const Dialogs::Answer answer = dialogs().message(
        this,
        QStringLiteral("Enregistrer le scénario dans « %1 » supprimera de ce fichier ce que le scénario n'a pas pu "
                       "garder :\r\n- %2\r\nEnregistrer quand même ?")
            .arg(path, lost_.join(QStringLiteral("\r\n- "))),
        QStringLiteral("Enregistrer"), Dialogs::Icon::Question, Dialogs::Buttons::YesNo, Dialogs::Answer::No);
    if (answer != Dialogs::Answer::Yes)
        return false;
    lostFrom_.clear();   // asked once: the file now holds what the scenario holds
    return true;
}

bool frmDocument::Imprimer()
{
    QPrinter printer(QPrinter::HighResolution);
    const QTextCursor cursor = rtfText->textCursor();
    // The dialog is told whether a selection exists.
    if (!dialogs().printDialog(this, printer, QStringLiteral("Imprimer"), cursor.hasSelection()))
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Text selected beforehand prints alone, whatever range is then chosen in the dialog.
    if (cursor.hasSelection()) {
        QTextDocument selection;
        // The copy takes the box's default font, so runs with no font of their own print as the
        // box shows them.
        selection.setDefaultFont(rtfText->document()->defaultFont());
        QTextCursor(&selection).insertFragment(cursor.selection());
        Rtf::restorePictureResources(selection);   // the pictures' resources stay with their document
        selection.print(&printer);
    } else {
        rtfText->document()->print(&printer);
    }
    QApplication::restoreOverrideCursor();
    // Only an Error state after printing is reported. The message names the output file when
    // printing to a file, and the printer otherwise.
    if (printer.printerState() != QPrinter::Error)
        return true;
    dialogs().message(this,
                      QStringLiteral("L'imprimante « %1 » a signalé une erreur : le scénario n'a peut-être pas "
                                     "été imprimé en entier.")
                          .arg(printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName()),
                      QStringLiteral("Erreur d'impression"), Dialogs::Icon::Critical, Dialogs::Buttons::Ok,
                      Dialogs::Answer::Ok);
    return false;
}

void frmDocument::Couper()
{
    // With nothing selected, the clipboard is left untouched. Otherwise the selection is copied
    // first and then removed.
    if (!rtfText->textCursor().hasSelection())
        return;
    rtfText->copyToClipboard();
    rtfText->textCursor().removeSelectedText();
}

void frmDocument::Copier()
{
    rtfText->copyToClipboard();
}

void frmDocument::Coller()
{
    rtfText->pasteFromClipboard();
}

void frmDocument::choisirPolice(const QString &family)
{
    QTextCharFormat format;
    format.setFontFamilies({family});
    rtfText->mergeCurrentCharFormat(format);
}

void frmDocument::choisirTaille(const QString &size)
{
    bool ok = false;
    const double points = size.trimmed().toDouble(&ok);
    // Non-numbers, zero, negative sizes and sizes above 1638 change nothing.
    if (!ok || points <= 0 || points > 1638)
        return;
    QTextCharFormat format;
    format.setFontPointSize(points);
    rtfText->mergeCurrentCharFormat(format);
}

void frmDocument::basculer(const QString &key)
{
    using Get = std::function<bool(const QTextCharFormat &)>;
    Get get;
    std::function<void(QTextCharFormat &, bool)> set;
    // The keys recognised are "gras", "italic" and "souligne"; any other key does nothing.
    if (key == QLatin1String("gras")) {
        // Any weight at or above Bold counts as bold, so a heavier weight is turned over to
        // Normal.
        get = [](const QTextCharFormat &f) { return f.fontWeight() >= QFont::Bold; };
        set = [](QTextCharFormat &f, bool on) { f.setFontWeight(on ? QFont::Bold : QFont::Normal); };
    } else if (key == QLatin1String("italic")) {
        get = [](const QTextCharFormat &f) { return f.fontItalic(); };
        set = [](QTextCharFormat &f, bool on) { f.setFontItalic(on); };
    } else if (key == QLatin1String("souligne")) {
        get = [](const QTextCharFormat &f) { return f.fontUnderline(); };
        set = [](QTextCharFormat &f, bool on) { f.setFontUnderline(on); };
    } else {
        return;
    }
    const QTextCursor cursor = rtfText->textCursor();
    // Without a selection, the format at the cursor decides; with one, every selected run must
    // agree.
    const std::optional<bool> current =
        cursor.hasSelection() ? uniform(cursor, get) : std::optional<bool>(get(rtfText->currentCharFormat()));
    if (!current)
        return;   // a mixed selection has no value to turn over
    QTextCharFormat format;
    set(format, !*current);
    rtfText->mergeCurrentCharFormat(format);
}

// The preview shows, and prints from, the whole text, as « Imprimer » lays it out.
void frmDocument::imprimerSur(QPrinter &printer)
{
    rtfText->document()->print(&printer);
}

QString frmDocument::exporterPdf(const QString &path)
{
    // QSaveFile writes beside the target and replaces it only at commit, so a failed export leaves
    // any previous PDF as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("Le fichier PDF « %1 » n'a pas pu être créé : %2").arg(path, FileReason::of(file));
    {
        // The writer lives in its own block, so it is destroyed before commit.
        QPdfWriter pdf(&file);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setResolution(300);
        // The document's name, never its folder: a PDF sent to others carries no local path.
        pdf.setTitle(cheminFichier().isEmpty() ? windowTitle() : QFileInfo(cheminFichier()).fileName());
        pdf.setCreator(QStringLiteral("Torvale"));
        QApplication::setOverrideCursor(Qt::WaitCursor);
        rtfText->document()->print(&pdf);
        QApplication::restoreOverrideCursor();
    }
    // A failure at open or at commit returns a French message with the system's reason; success
    // returns an empty string.
    if (!file.commit())
        return QStringLiteral("Le fichier PDF « %1 » n'a pas pu être écrit : %2").arg(path, FileReason::of(file));
    return {};
}
