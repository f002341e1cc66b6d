// The printed sheet as a PDF file, read back with poppler's pdftotext: through the PDF device,
// through QPrinter's own PDF output, and through the command-line companion torvale-pdf.

#include "sheet/impression.h"

#include "platform/paintedsurface.h"
#include "platform/recordingsurface.h"
#include "sheet/fdpfile.h"
#include "support/files.h"
#include "support/hostilefile.h"
#include "support/filesizelimit.h"
#include "support/pdftext.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

namespace {

// Ends the test as skipped when pdftotext cannot be found, since every check below reads the words
// back through it; it expands to a bare if statement, so it stands alone at the top of a test
// body.
#define REQUIRE_PDFTOTEXT()                                                                 \
    if (pdftotextProgram().isEmpty())                                                       \
    GTEST_SKIP() << "pdftotext is not installed (Debian package poppler-utils): the PDF " \
                    "files cannot be read back"

// Fills only three fields, looked up by their form names, and leaves the rest empty;
// expectSheetOnPage looks for exactly these values, so a change here must be matched there.
FicheDePerso::Record sampleSheet(const QString &name = QStringLiteral("Gauvain"))
{
    FicheDePerso::Record sheet;
    // The character's name, which expectSheetOnPage expects right after the label Nom.
    sheet[FicheDePerso::numberOf(u"Text3(0)")] = name;
    sheet[FicheDePerso::numberOf(u"Text13")] = QStringLiteral("1234");
    sheet[FicheDePerso::numberOf(u"Text105(5)")] = QStringLiteral("27");
    return sheet;
}

// Width of a text at size 10 on a surface scaled to 210 × 297 units, the units in which
// expectSheetOnPage places words, so a value drawn after its label is expected at the label's x
// plus this width.
double arialWidth(const QString &text)
{
    RecordingSurface measure;
    measure.setScale(210, 297);
    measure.setFontSize(10);
    return measure.textWidth(text);
}

// One A4 page of a file on which the title, the right-hand traits and the sample's values stand at
// their places, within half a unit; `printable` is the printable area in points.
void expectSheetOnPage(const PdfText &pdf, int page, const QRectF &printable,
                       const QString &name = QStringLiteral("Gauvain"))
{
    ASSERT_LT(page, pdf.pages.size());
    // A4 in points is 595.28 × 841.89; one point of slack allows for rounding in the file.
    EXPECT_NEAR(pdf.pages[page].width(), 595.28, 1);
    EXPECT_NEAR(pdf.pages[page].height(), 841.89, 1);

    // Points per sheet unit: with the PDF device's quarter-inch margins the printable width is
    // 595.28 − 36 = 559.28 points, so one unit is about 2.66 points across, and half of that is
    // the allowed error.
    const double unitX = printable.width() / 210, unitY = printable.height() / 297;
    // pdf.find searches every page, so words from other pages are dropped before counting.
    const auto onPage = [&](const QString &text) {
        QList<PdfText::Word> found;
        for (const PdfText::Word &w : pdf.find(text))
            if (w.page == page)
                found.append(w);
        return found;
    };
    const auto expectAt = [&](const QString &text, double x, double y) {
        const QList<PdfText::Word> found = onPage(text);
        // Exactly one occurrence, so a value missing from the page or printed twice on it fails
        // here.
        ASSERT_EQ(found.size(), 1) << text.toStdString() << " on page " << page;
        EXPECT_NEAR(found[0].box.left(), printable.left() + x * unitX, unitX / 2) << text.toStdString();
        EXPECT_NEAR(found[0].box.top(), printable.top() + y * unitY, unitY / 2) << text.toStdString();
    };
    expectAt(QStringLiteral("PENDRAGON"), 12, 7);
    // The name follows the label Nom, which starts at x 10.
    expectAt(name, 10 + arialWidth(QStringLiteral("Nom")), 35);
    expectAt(QStringLiteral("1234"), 160, 10);
    expectAt(QStringLiteral("27"), 144 + arialWidth(QStringLiteral("TAI")), 249);
    // Only the right edge of Couard is checked, against x 75, so its left edge may move with its
    // width.
    const QList<PdfText::Word> vice = onPage(QStringLiteral("Couard"));
    ASSERT_EQ(vice.size(), 1);
    EXPECT_NEAR(vice[0].box.right(), printable.left() + 75 * unitX, unitX / 2);
}

// The file is one A4 page of the sample sheet (see expectSheetOnPage).
void expectSheetPage(const QString &path, const QRectF &printable, const QString &name = QStringLiteral("Gauvain"))
{
    const PdfText pdf = readPdfText(path);
    ASSERT_TRUE(pdf.error.isEmpty()) << pdf.error.toStdString();
    // A single page: a sheet that spills onto a second page fails here.
    ASSERT_EQ(pdf.pages.size(), 1);
    expectSheetOnPage(pdf, 0, printable, name);
}

// The printable area of the PDF device: a quarter inch in from every edge of A4.
QRectF pdfDevicePrintable()
{
    // A quarter inch is 18 points, so the area is 559.28 × 805.89 points starting at (18, 18).
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0.25, 0.25, 0.25, 0.25),
                       QPageLayout::Inch)
        .paintRect(QPageLayout::Point);
}

// Pages painted on a QPrinter writing a PDF file, as on a printer.
class PrinterPdf final : public PaintedSurface {
public:
    // HighResolution makes the printer work at its full device resolution, and the surface is
    // given that same resolution when it takes the printer as its device.
    explicit PrinterPdf(const QString &path) : printer_(QPrinter::HighResolution)
    {
        printer_.setOutputFormat(QPrinter::PdfFormat);
        printer_.setOutputFileName(path);
        setDevice(&printer_, printer_.resolution());
    }
    // Members are destroyed after this body and the base class after them, so painting must stop
    // here while printer_ still exists.
    ~PrinterPdf() override { stopPainting(); }
    // The printer's own margins, which need not match the PDF device's, so the printer route is
    // checked against this area rather than pdfDevicePrintable.
    QRectF printable() const { return printer_.pageLayout().paintRect(QPageLayout::Point); }

private:
    QPrinter printer_;
};

struct CommandResult {
    // Stays −1 when the program did not finish in time; a crash also reports −1.
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the program built as TORVALE_PDF with the given arguments and collects its exit code and
// both output streams once it has ended.
CommandResult torvalePdf(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(TORVALE_PDF), arguments);
    CommandResult run;
    // A minute bounds a hung run; the process is then killed and waited on for up to five seconds
    // so it does not outlive the test, and err says why the result is empty.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished(5000);
        run.err = QStringLiteral("torvale-pdf did not finish within a minute");
        return run;
    }
    // A crash has no meaningful exit code, so it becomes −1 and can never pass as 0.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

// The number of pictures drawn on each page of the file; empty when pdfimages cannot read it.
QList<int> imagesPerPage(const QString &pdf)
{
    // Sized from pdfinfo's page count with each entry at 0, so pages without pictures still show
    // as 0.
    QList<int> pages;
    QProcess info;
    // findExecutable gives an empty path when pdfinfo is absent; the process then fails to start,
    // waitForFinished returns false and the list comes back empty.
    info.start(QStandardPaths::findExecutable(QStringLiteral("pdfinfo")), {pdf});
    if (!info.waitForFinished(30000))
        return pages;
    for (const QString &line : QString::fromLocal8Bit(info.readAllStandardOutput()).split('\n'))
        if (line.startsWith(QLatin1String("Pages:")))
            pages.fill(0, line.mid(6).trimmed().toInt());
    QProcess list;
    list.start(QStandardPaths::findExecutable(QStringLiteral("pdfimages")), {QStringLiteral("-list"), pdf});
    if (!list.waitForFinished(30000))
        return {};
    // Two heading lines, then one line per picture drawn, its page first.
    const QStringList lines = QString::fromLocal8Bit(list.readAllStandardOutput()).trimmed().split('\n');
    // Index 2 skips the two heading lines.
    for (qsizetype i = 2; i < lines.size(); ++i) {
        // SectionSkipEmpty steps over the leading spaces of the right-aligned column, so the first
        // field read is the page number.
        const int page = lines[i].section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty).toInt();
        // A page number pdfinfo did not count, or a line that reads as 0, empties the whole result
        // so the caller sees an unreadable file rather than a partial count.
        if (page < 1 || page > pages.size())
            return {};
        ++pages[page - 1];
    }
    return pages;
}

// The picture count of a one-page file; −1 for a file of any other page count or one that could
// not be read, which matches no expected count.
int imagesIn(const QString &pdf)
{
    const QList<int> pages = imagesPerPage(pdf);
    return pages.size() == 1 ? pages[0] : -1;
}

// The file's bytes without the line that holds the time it was made.
QByteArray withoutCreationDate(const QString &path)
{
    // The creation time differs between two runs, so it is cut before two files are compared byte
    // for byte.
    QByteArray bytes = readBytes(path);
    const qsizetype at = bytes.indexOf("/CreationDate");
    if (at >= 0)
        bytes.remove(at, bytes.indexOf('\n', at) - at);
    return bytes;
}

}  // namespace

// The same sheet printed through both surfaces must land in the same places relative to each
// surface's printable area.
TEST(SheetPdf, APrintedSheetIsOneA4PageWithItsValuesInPlace)
{
    REQUIRE_PDFTOTEXT();
    QTemporaryDir folder;
    {
        const QString path = folder.filePath(QStringLiteral("device.pdf"));
        PdfSurface page(path);
        ASSERT_EQ(impression::ImprimerFiche(page, sampleSheet(), {}), impression::Outcome::Printed) << page.error().toStdString();
        expectSheetPage(path, pdfDevicePrintable());
        // Named by its file, never by the folder it lies in: the file may be sent to others.
        const QString info = readPdfInfo(path);
        // The title is the file name without its extension.
        EXPECT_EQ(pdfTitle(info), "device") << info.toStdString();
        // The temporary folder has a random name, so finding it anywhere in the info would mean
        // the path had gone into the metadata.
        EXPECT_FALSE(info.contains(QFileInfo(folder.path()).fileName())) << info.toStdString();
    }
    {
        const QString path = folder.filePath(QStringLiteral("printer.pdf"));
        PrinterPdf page(path);
        ASSERT_EQ(impression::ImprimerFiche(page, sampleSheet(), {}), impression::Outcome::Printed) << page.error().toStdString();
        expectSheetPage(path, page.printable());
    }
}

TEST(SheetPdf, AFileOfManySheetsHasAPageEachAndIsWrittenOnlyByClose)
{
    REQUIRE_PDFTOTEXT();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("groupe.pdf"));
    {
        // Documents::Many gathers the pages of several sheets on one surface; the file is written
        // only when close() succeeds.
        PdfSurface book(path, PdfSurface::Documents::Many);
        for (const QString &name : {QStringLiteral("Gauvain"), QStringLiteral("Perceval")})
            ASSERT_EQ(impression::ImprimerFiche(book, sampleSheet(name), {}), impression::Outcome::Printed);
        // Let go without close(): nothing is written.
    }
    // Hidden files are listed too, so no temporary file may be left either.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList());

    PdfSurface book(path, PdfSurface::Documents::Many);
    // Closing with no page drawn fails and writes nothing, with a French message saying there is
    // no page.
    EXPECT_FALSE(book.close());   // nothing drawn yet
    EXPECT_TRUE(book.error().contains(QStringLiteral("aucune page"))) << book.error().toStdString();
    for (const QString &name : {QStringLiteral("Gauvain"), QStringLiteral("Perceval")})
        ASSERT_EQ(impression::ImprimerFiche(book, sampleSheet(name), {}), impression::Outcome::Printed);
    ASSERT_TRUE(book.close()) << book.error().toStdString();
    const PdfText pdf = readPdfText(path);
    ASSERT_TRUE(pdf.error.isEmpty()) << pdf.error.toStdString();
    ASSERT_EQ(pdf.pages.size(), 2);
    expectSheetOnPage(pdf, 0, pdfDevicePrintable(), QStringLiteral("Gauvain"));
    expectSheetOnPage(pdf, 1, pdfDevicePrintable(), QStringLiteral("Perceval"));
}

TEST(TorvalePdf, PrintsEachSheetIntoAPdfOfItsName)
{
    REQUIRE_PDFTOTEXT();
    QTemporaryDir folder;
    const QDir dir(folder.path());
    ASSERT_TRUE(dir.mkpath(QStringLiteral("table")));

    // A sheet made elsewhere names its picture by a path of that computer; the picture lies beside it.
    QImage blason(60, 80, QImage::Format_RGB32);
    blason.fill(Qt::darkBlue);
    ASSERT_TRUE(blason.save(dir.filePath(QStringLiteral("table/blason.bmp")), "BMP"));
    FicheDePerso::Record gauvain = sampleSheet();
    // A Windows path that does not exist here; the program must find the picture by its file name
    // beside the sheet, as the single picture counted in Gauvain.pdf shows.
    gauvain[FicheDePerso::PicturePathNumber] = QStringLiteral("C:\\Joueurs\\Marc\\blason.bmp");
    ASSERT_EQ(FdpFile::write(dir.filePath(QStringLiteral("table/Gauvain.fdp")), gauvain), QString());
    ASSERT_EQ(FdpFile::write(dir.filePath(QStringLiteral("table/Perceval.fdp")), sampleSheet(QStringLiteral("Perceval"))),
              QString());

    // The -o option between two sheets applies to both: each PDF goes, under its sheet's name,
    // into pdf/session, a folder that does not exist yet.
    const CommandResult run = torvalePdf({dir.filePath(QStringLiteral("table/Gauvain.fdp")), QStringLiteral("-o"),
                                dir.filePath(QStringLiteral("pdf/session")),
                                dir.filePath(QStringLiteral("table/Perceval.fdp"))});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains(QStringLiteral("torvale-pdf"))) << run.err.toStdString();
    expectSheetPage(dir.filePath(QStringLiteral("pdf/session/Gauvain.pdf")), pdfDevicePrintable());
    expectSheetPage(dir.filePath(QStringLiteral("pdf/session/Perceval.pdf")), pdfDevicePrintable(),
                    QStringLiteral("Perceval"));
    EXPECT_EQ(imagesIn(dir.filePath(QStringLiteral("pdf/session/Gauvain.pdf"))), 1);
    // Perceval's sheet names no picture, so its PDF must draw none.
    EXPECT_EQ(imagesIn(dir.filePath(QStringLiteral("pdf/session/Perceval.pdf"))), 0);

    // Without a folder, each PDF goes beside its sheet; a picture that cannot be found is said.
    gauvain[FicheDePerso::PicturePathNumber] = dir.filePath(QStringLiteral("perdu.bmp"));
    ASSERT_EQ(FdpFile::write(dir.filePath(QStringLiteral("table/Gauvain.fdp")), gauvain), QString());
    const CommandResult beside = torvalePdf({dir.filePath(QStringLiteral("table/Gauvain.fdp"))});
    EXPECT_EQ(beside.exitCode, 0) << beside.err.toStdString();
    EXPECT_TRUE(beside.err.contains(QStringLiteral("perdu.bmp"))) << beside.err.toStdString();
    expectSheetPage(dir.filePath(QStringLiteral("table/Gauvain.pdf")), pdfDevicePrintable());
}

TEST(TorvalePdf, SaysWhatItCannotPrintAndFails)
{
    QTemporaryDir folder;
    const QDir dir(folder.path());
    const QString good = dir.filePath(QStringLiteral("Gauvain.fdp"));
    ASSERT_EQ(FdpFile::write(good, sampleSheet()), QString());
    const QString shortFile = dir.filePath(QStringLiteral("court.fdp"));
    QFile file(shortFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Two lines, each ended by CR LF, far short of a full sheet: the message reports 2 values read
    // of 165.
    file.write("Marc\r\nGauvain\r\n");
    file.close();

    struct Case {
        QStringList arguments;
        int exitCode;
        const char *saying;
    };
    // Exit code 1 is for a sheet that cannot be read, 2 for a command line that cannot be used;
    // the last case names an existing file as the output folder, which therefore cannot be
    // created.
    const Case cases[] = {
        {{dir.filePath(QStringLiteral("absent.fdp"))}, 1, "introuvable"},
        {{shortFile}, 1, "n'est pas une fiche de personnage complète : 2 valeurs lues sur 165"},
        {{dir.path()}, 1, "est un dossier"},
        {{}, 2, "aucune fiche"},
        {{good, QStringLiteral("-o")}, 2, "Valeur manquante après \"-o\""},
        {{QStringLiteral("--couleur"), good}, 2, "Option inconnue \"couleur\""},
        {{good, QStringLiteral("-o"), good}, 2, "ne peut pas être créé"},
    };
    for (const Case &c : cases) {
        const CommandResult run = torvalePdf(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.saying;
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.saying))) << c.saying << ": " << run.err.toStdString();
    }
    // The short sheet leaves no PDF behind.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("court.pdf"))));

    // One sheet that cannot be read does not stop the others.
    const CommandResult mixed = torvalePdf({dir.filePath(QStringLiteral("absent.fdp")), good});
    EXPECT_EQ(mixed.exitCode, 1);
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("Gauvain.pdf"))));

    // A sheet followed by more lines prints its 165 values, and says the rest was ignored.
    const QString longer = dir.filePath(QStringLiteral("longue.fdp"));
    QFile original(good);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    QFile extended(longer);
    ASSERT_TRUE(extended.open(QIODevice::WriteOnly));
    // The whole sheet followed by one more CR LF line.
    extended.write(original.readAll() + "Note du meneur\r\n");
    extended.close();
    const CommandResult printed = torvalePdf({longer});
    EXPECT_EQ(printed.exitCode, 0) << printed.err.toStdString();
    // The extra line is reported but is no error: exit code 0, and the PDF exists.
    EXPECT_TRUE(printed.err.contains(QStringLiteral("plus de 165 lignes"))) << printed.err.toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("longue.pdf"))));
}

TEST(TorvalePdf, HelpExplainsBothWaysInFrench)
{
    const CommandResult run = torvalePdf({QStringLiteral("--help")});
    EXPECT_EQ(run.exitCode, 0);
    for (const char *text : {"Utilisation :", "FICHE.fdp...", "-o, --output <DOSSIER>", "--one-file <FICHIER.pdf>",
                             "une page par fiche, dans l'ordre donné", "en parallèle", "Code de sortie"})
        EXPECT_TRUE(run.out.contains(QString::fromUtf8(text))) << text << " in:\n" << run.out.toStdString();
}

TEST(TorvalePdf, OneFileHoldsEverySheetOnItsOwnPageInTheOrderGiven)
{
    REQUIRE_PDFTOTEXT();
    QTemporaryDir folder;
    const QDir dir(folder.path());
    QImage blason(60, 80, QImage::Format_RGB32);
    blason.fill(Qt::darkRed);
    ASSERT_TRUE(blason.save(dir.filePath(QStringLiteral("blason.bmp")), "BMP"));

    // Not in the order of their names; the second has the picture, and the last is the first again.
    const QStringList names = {QStringLiteral("Perceval"), QStringLiteral("Gauvain"), QStringLiteral("Lancelot")};
    QStringList arguments;
    // Only Gauvain gets the picture, so it must show up on page 2 and nowhere else.
    for (const QString &name : names) {
        FicheDePerso::Record sheet = sampleSheet(name);
        if (name == QLatin1String("Gauvain"))
            sheet[FicheDePerso::PicturePathNumber] = dir.filePath(QStringLiteral("blason.bmp"));
        const QString path = dir.filePath(name + QStringLiteral(".fdp"));
        ASSERT_EQ(FdpFile::write(path, sheet), QString());
        arguments.append(path);
    }
    // The first sheet again at the end: a sheet given twice takes a page each time, so three files
    // make four pages.
    arguments.append(arguments.first());
    // The table folder does not exist yet; the run succeeding and the file existing show
    // --one-file creates it.
    const QString party = dir.filePath(QStringLiteral("table/groupe.pdf"));
    arguments << QStringLiteral("--one-file") << party;

    const CommandResult run = torvalePdf(arguments);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Each sheet is reported on stdout with the file and page it went to, the path in native
    // separators; Lancelot, the third argument, is page 3.
    EXPECT_TRUE(run.out.contains(QStringLiteral("Lancelot.fdp -> %1, page 3").arg(QDir::toNativeSeparators(party))))
        << run.out.toStdString();

    const PdfText pdf = readPdfText(party);
    ASSERT_TRUE(pdf.error.isEmpty()) << pdf.error.toStdString();
    ASSERT_EQ(pdf.pages.size(), 4);
    const QStringList expected = names + QStringList{names.first()};
    for (int page = 0; page < 4; ++page)
        expectSheetOnPage(pdf, page, pdfDevicePrintable(), expected[page]);
    // Picture counts per page follow argument order: only Gauvain, the second, has one.
    EXPECT_EQ(imagesPerPage(party), (QList<int>{0, 1, 0, 0}));
    // Nothing but the PDF is left in its folder.
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("table"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("groupe.pdf")});
}

TEST(TorvalePdf, OneFileThatCannotBeWholeLeavesNothingAndSaysWhy)
{
    QTemporaryDir folder;
    const QDir dir(folder.path());
    const QString good = dir.filePath(QStringLiteral("Gauvain.fdp"));
    ASSERT_EQ(FdpFile::write(good, sampleSheet()), QString());
    const QString shortFile = dir.filePath(QStringLiteral("court.fdp"));
    ASSERT_TRUE(writeBytes(shortFile, "Marc\r\nGauvain\r\n"));
    const QString party = dir.filePath(QStringLiteral("groupe.pdf"));
    const QString earlier = dir.filePath(QStringLiteral("ancien.pdf"));
    // A PDF that already exists: every failed run must leave its bytes untouched, even when it is
    // the target.
    ASSERT_TRUE(writeBytes(earlier, "%PDF-1.4 la table de la semaine dernière"));

    struct Case {
        QStringList arguments;
        int exitCode;
        const char *saying;
        std::uint64_t fileSizeLimit = FileSizeLimit::Unlimited;   // what the PDF can grow to before writes fail
    };
    // Four copies of one sheet; under a 30000-byte limit their file cannot be completed, and the
    // run after the loop shows the same four grow past 30000 bytes without it.
    const QStringList four = {good, good, good, good};
    // Each case fails before the output is whole: a missing or short sheet among good ones, a
    // write cut off by the size limit, a parent path that is a file, or a refused command line
    // (exit 2).
    const Case cases[] = {
        {{good, dir.filePath(QStringLiteral("absent.fdp")), QStringLiteral("--one-file"), party}, 1,
         "absent.fdp » : fichier introuvable"},
        {{good, shortFile, QStringLiteral("--one-file"), party}, 1, "2 valeurs lues sur 165"},
        {{good, shortFile, QStringLiteral("--one-file"), earlier}, 1, "n'est pas écrit"},
        {four + QStringList{QStringLiteral("--one-file"), party}, 1, "n'a pas pu être écrit", 30000},
        {four + QStringList{QStringLiteral("--one-file"), earlier}, 1, "n'a pas pu être écrit", 30000},
        {{good, QStringLiteral("--one-file"), dir.filePath(QStringLiteral("Gauvain.fdp/groupe.pdf"))}, 1,
         "ne peut pas être créé"},
        {{good, QStringLiteral("--one-file"), good}, 2, "est une des fiches à imprimer"},
        {{good, QStringLiteral("--one-file"), party, QStringLiteral("-o"), dir.path()}, 2, "ne vont pas ensemble"},
        {{good, QStringLiteral("--one-file")}, 2, "Valeur manquante après \"--one-file\""},
        {{QStringLiteral("--one-file"), party}, 2, "aucune fiche"},
    };
    // Read before any run, so each case can check that neither file was changed.
    const QByteArray goodBytes = readBytes(good), earlierBytes = readBytes(earlier);
    for (const Case &c : cases) {
        CommandResult run;
        {
            // The limit passes to the child; this process writes nothing while it runs.
            std::optional<FileSizeLimit> limit;
            // A limit is set only for the cases that ask for one; the optional holds it just for
            // the block in which the program runs.
            if (c.fileSizeLimit != FileSizeLimit::Unlimited) {
                limit.emplace(c.fileSizeLimit);
                // Where the limit cannot be set, the case is reported and skipped, its checks
                // included, rather than failed.
                if (!limit->unavailable().isEmpty()) {
                    std::printf("passed over (%s): %s\n", c.saying, qPrintable(limit->unavailable()));
                    continue;
                }
            }
            run = torvalePdf(c.arguments);
        }
        EXPECT_EQ(run.exitCode, c.exitCode) << c.saying;
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.saying))) << c.saying << ": " << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << c.saying << ": " << run.out.toStdString();
        // All or nothing: no case may leave groupe.pdf, not even partly written.
        EXPECT_FALSE(QFile::exists(party)) << c.saying;
        EXPECT_EQ(readBytes(good), goodBytes) << c.saying;
        EXPECT_EQ(readBytes(earlier), earlierBytes) << c.saying;
        // Gauvain.fdp, court.fdp and ancien.pdf, and nothing else: no temporary file may remain.
        EXPECT_EQ(dir.entryList(QDir::Files | QDir::Hidden).size(), 3) << c.saying << ": a file was left behind";
    }

    // The same four sheets without the limit: it was the limit that stopped them.
    const CommandResult whole = torvalePdf(four + QStringList{QStringLiteral("--one-file"), party});
    EXPECT_EQ(whole.exitCode, 0) << whole.err.toStdString();
    // Shows it was the limit, not the sheets, that made the capped cases fail.
    EXPECT_GT(QFileInfo(party).size(), 30000);
}

TEST(TorvalePdf, SheetsPrintedSideBySideAreSaidInTheOrderGivenAndPrintedAsAlone)
{
    REQUIRE_PDFTOTEXT();
    QTemporaryDir folder;
    const QDir dir(folder.path());
    ASSERT_TRUE(dir.mkpath(QStringLiteral("a")) && dir.mkpath(QStringLiteral("b")));
    QStringList sheets;
    // Eight readable sheets in a/, each carrying the name of its file.
    for (int i = 0; i < 8; ++i) {
        const QString name = QStringLiteral("Chevalier%1").arg(i);
        sheets.append(dir.filePath(QStringLiteral("a/%1.fdp").arg(name)));
        ASSERT_EQ(FdpFile::write(sheets.last(), sampleSheet(name)), QString());
    }
    // Two sheets of the same name from another folder: the first goes where a sheet that could
    // not be read would have gone; the second finds its file taken.
    ASSERT_TRUE(writeBytes(dir.filePath(QStringLiteral("a/Perdu.fdp")), "Marc\r\n"));
    // A readable sheet with the same file name as the unreadable a/Perdu.fdp.
    ASSERT_EQ(FdpFile::write(dir.filePath(QStringLiteral("b/Perdu.fdp")), sampleSheet(QStringLiteral("Perdu"))), QString());
    // Made with the default name Gauvain, so finding Chevalier2 in Chevalier2.pdf shows the file
    // kept the first sheet's print.
    ASSERT_EQ(FdpFile::write(dir.filePath(QStringLiteral("b/Chevalier2.fdp")), sampleSheet()), QString());
    QStringList arguments = sheets;
    // Insertions shift later indices: the order becomes Chevalier0 to 2, a/Perdu, Chevalier3 and
    // 4, b/Perdu, Chevalier5 to 7, then b/Chevalier2.
    arguments.insert(3, dir.filePath(QStringLiteral("a/Perdu.fdp")));
    arguments.insert(6, dir.filePath(QStringLiteral("b/Perdu.fdp")));
    arguments.append(dir.filePath(QStringLiteral("b/Chevalier2.fdp")));
    const QString out = dir.filePath(QStringLiteral("pdf"));

    // Exit 1 because a/Perdu cannot be read and b/Chevalier2 cannot be written.
    const CommandResult run = torvalePdf(arguments + QStringList{QStringLiteral("-o"), out});
    EXPECT_EQ(run.exitCode, 1);
    // Each stdout line is cut down to the file name of its sheet, the part before " -> ".
    QStringList said;
    for (const QString &line : run.out.split('\n', Qt::SkipEmptyParts))
        said.append(QFileInfo(line.section(QStringLiteral(" -> "), 0, 0)).fileName());
    // Nine reports in argument order although the sheets are printed side by side; a/Perdu and
    // b/Chevalier2 are absent, and Perdu.fdp here is b/Perdu.
    EXPECT_EQ(said, (QStringList{"Chevalier0.fdp", "Chevalier1.fdp", "Chevalier2.fdp", "Chevalier3.fdp",
                                 "Chevalier4.fdp", "Perdu.fdp", "Chevalier5.fdp", "Chevalier6.fdp",
                                 "Chevalier7.fdp"}));
    // a/Perdu holds a single line.
    EXPECT_TRUE(run.err.contains(QStringLiteral("1 valeurs lues sur 165"))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("Chevalier2.fdp » ne sera pas imprimée"))) << run.err.toStdString();
    // b/Perdu takes the file name a/Perdu would have had.
    expectSheetPage(QDir(out).filePath(QStringLiteral("Perdu.pdf")), pdfDevicePrintable(), QStringLiteral("Perdu"));
    expectSheetPage(QDir(out).filePath(QStringLiteral("Chevalier2.pdf")), pdfDevicePrintable(),
                    QStringLiteral("Chevalier2"));

    // A sheet printed among others is the same file as the sheet printed alone.
    const QString alone = dir.filePath(QStringLiteral("seul"));
    // sheets[5] is Chevalier5, printed alone into another folder.
    const CommandResult single = torvalePdf({sheets[5], QStringLiteral("-o"), alone});
    ASSERT_EQ(single.exitCode, 0) << single.err.toStdString();
    const QByteArray bytes = withoutCreationDate(QDir(alone).filePath(QStringLiteral("Chevalier5.pdf")));
    // Guards against two empty reads comparing equal.
    EXPECT_GT(bytes.size(), 1000);
    EXPECT_EQ(withoutCreationDate(QDir(out).filePath(QStringLiteral("Chevalier5.pdf"))), bytes);
}

TEST(TorvalePdf, NeverWritesOverASheetNorOverAFileThatIsNotAPdf)
{
    QTemporaryDir folder;
    const QDir dir(folder.path());
    const QString good = dir.filePath(QStringLiteral("Gauvain.fdp"));
    ASSERT_EQ(FdpFile::write(good, sampleSheet()), QString());
    const QByteArray sheetBytes = readBytes(good);
    // A sheet whose name ends in .pdf: printed beside itself, it would go over itself.
    const QString sheetAsPdf = dir.filePath(QStringLiteral("fiche.pdf"));
    // The sheet's own bytes under a .pdf name; printed beside itself, its PDF would be fiche.pdf.
    ASSERT_TRUE(writeBytes(sheetAsPdf, sheetBytes));
    // Links that lead to the sheet.
    const QString link = dir.filePath(QStringLiteral("lien.pdf"));
    // Where symbolic links exist this points at the sheet, so writing through it would overwrite
    // Gauvain.fdp.
    ASSERT_TRUE(QFile::link(good, link));
    ASSERT_TRUE(dir.mkpath(QStringLiteral("sortie")));
    // A link to the sheet already lies where -o sortie would put Gauvain.pdf.
    ASSERT_TRUE(QFile::link(good, dir.filePath(QStringLiteral("sortie/Gauvain.pdf"))));
    // Notes that happen to carry the name the PDF would take.
    const QString notes = dir.filePath(QStringLiteral("notes.pdf"));
    const QByteArray notesBytes = "Gauvain doit 3 livres au forgeron.\r\n";
    ASSERT_TRUE(writeBytes(notes, notesBytes));
    const QString force = QStringLiteral("--force");
    const QString one = QStringLiteral("--one-file");

    struct Case {
        QStringList arguments;
        int exitCode;
        const char *saying;
    };
    // A sheet that would be its own output fails as a sheet (exit 1), even with --force; with
    // --one-file the clash is found on the command line (exit 2). An existing non-PDF, or a
    // folder, as the --one-file target is refused as well.
    QList<Case> cases = {
        {{sheetAsPdf}, 1, "fiche.pdf » est une des fiches à imprimer"},
        {{sheetAsPdf, force}, 1, "fiche.pdf » est une des fiches à imprimer"},
        {{good, sheetAsPdf, one, sheetAsPdf, force}, 2, "fiche.pdf » est une des fiches à imprimer"},
        {{good, one, notes}, 2, "notes.pdf » existe et n'est pas un fichier PDF"},
        {{good, one, dir.path()}, 2, "n'est pas un fichier PDF"},
    };
    // Where QFile::link makes a shortcut (Windows), no file system follows it: a shortcut is a
    // file of its own, which --force may replace, and the sheet is safe all the same.
    const bool symlinks = QFileInfo(link).isSymLink();
    // Link cases only where a real symbolic link was made: its target is the sheet, so even
    // --force must refuse.
    if (symlinks) {
        cases += {
            {{good, one, link}, 2, "lien.pdf » est une des fiches à imprimer"},
            {{good, one, link, force}, 2, "lien.pdf » est une des fiches à imprimer"},
            {{good, QStringLiteral("-o"), dir.filePath(QStringLiteral("sortie")), force}, 1,
             "Gauvain.pdf » est une des fiches à imprimer"},
        };
    }
    for (const Case &c : cases) {
        const CommandResult run = torvalePdf(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.saying;
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.saying))) << c.saying << ": " << run.err.toStdString();
        // After each case the sheet, its .pdf copy and the notes are byte for byte as before, and
        // the link is still a link.
        EXPECT_EQ(readBytes(good), sheetBytes) << c.saying;
        EXPECT_EQ(readBytes(sheetAsPdf), sheetBytes) << c.saying;
        EXPECT_EQ(readBytes(notes), notesBytes) << c.saying;
        EXPECT_EQ(QFileInfo(link).isSymLink(), symlinks) << c.saying;
    }

    // A named pipe where the PDF would go is no PDF either, and is not waited on to find out.
    const QString tubePath = dir.filePath(QStringLiteral("tube.pdf"));
    // HostileFile makes a named pipe; where the platform cannot, unavailable() is not empty and
    // the check is passed over.
    HostileFile tube(Hostile::Pipe, tubePath);
    if (tube.unavailable().isEmpty()) {
        CommandResult run;
        // Opening a pipe for writing can block until a reader comes; the run must return without
        // that wait.
        EXPECT_TRUE(returnsWithoutWaiting(tubePath, [&] { run = torvalePdf({good, one, tubePath}); }));
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.err.contains(QStringLiteral("tube.pdf » existe et n'est pas un fichier PDF"))) << run.err.toStdString();
        // The pipe is still there and untouched.
        EXPECT_TRUE(tube.intact());
    }

    // Beside its sheet, a file that is not a PDF stays too; the other sheets are printed.
    const QString perceval = dir.filePath(QStringLiteral("Perceval.fdp"));
    ASSERT_EQ(FdpFile::write(perceval, sampleSheet(QStringLiteral("Perceval"))), QString());
    const QString lancelot = dir.filePath(QStringLiteral("Lancelot.fdp"));
    ASSERT_EQ(FdpFile::write(lancelot, sampleSheet(QStringLiteral("Lancelot"))), QString());
    // Perceval's PDF place is taken by notes, so Perceval fails (exit 1) while Lancelot, after it,
    // is printed.
    ASSERT_TRUE(writeBytes(dir.filePath(QStringLiteral("Perceval.pdf")), notesBytes));
    const CommandResult beside = torvalePdf({perceval, lancelot});
    EXPECT_EQ(beside.exitCode, 1);
    EXPECT_TRUE(beside.err.contains(QStringLiteral("Perceval.pdf » existe et n'est pas un fichier PDF")))
        << beside.err.toStdString();
    EXPECT_EQ(readBytes(dir.filePath(QStringLiteral("Perceval.pdf"))), notesBytes);
    EXPECT_TRUE(readBytes(dir.filePath(QStringLiteral("Lancelot.pdf"))).startsWith("%PDF-"));

    // A PDF is replaced; with --force, so is a file that is not one.
    const CommandResult again = torvalePdf({lancelot});
    EXPECT_EQ(again.exitCode, 0) << again.err.toStdString();
    // --force lets notes.pdf be replaced, yet the sheet being printed stays as it was.
    const CommandResult forced = torvalePdf({good, one, notes, force});
    EXPECT_EQ(forced.exitCode, 0) << forced.err.toStdString();
    EXPECT_TRUE(readBytes(notes).startsWith("%PDF-"));
    EXPECT_EQ(readBytes(good), sheetBytes);

    // The help names --force.
    const CommandResult help = torvalePdf({QStringLiteral("--help")});
    EXPECT_TRUE(help.out.contains(QStringLiteral("--force"))) << help.out.toStdString();
}

TEST(TorvalePdf, APictureThatIsAPipeIsLeftOutWithoutWaiting)
{
    QTemporaryDir folder;
    const QDir dir(folder.path());
    // The picture is a named pipe that carries a picture's file name.
    const QString pipe = dir.filePath(QStringLiteral("blason.bmp"));
    HostileFile file(Hostile::Pipe, pipe);
    if (!file.unavailable().isEmpty())
        GTEST_SKIP() << file.unavailable().toStdString();
    FicheDePerso::Record sheet = sampleSheet();
    sheet[FicheDePerso::PicturePathNumber] = pipe;
    const QString sheetPath = dir.filePath(QStringLiteral("Gauvain.fdp"));
    ASSERT_EQ(FdpFile::write(sheetPath, sheet), QString());

    CommandResult run;
    // Reading a pipe can block until a writer comes; the picture is left out instead, and the
    // sheet still prints with exit code 0.
    EXPECT_TRUE(returnsWithoutWaiting(pipe, [&] { run = torvalePdf({sheetPath}); }));
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The message names the picture and the sheet, the latter in native separators, and says the
    // picture is not a regular file.
    EXPECT_TRUE(run.err.contains(QStringLiteral("blason.bmp » de « %1 » ne peut pas être lue (« blason.bmp » n'est pas un "
                                                "fichier ordinaire)")
                                     .arg(QDir::toNativeSeparators(sheetPath))))
        << run.err.toStdString();
    EXPECT_TRUE(readBytes(dir.filePath(QStringLiteral("Gauvain.pdf"))).startsWith("%PDF-"));
    // The pipe survives the run.
    EXPECT_TRUE(file.intact());
}
