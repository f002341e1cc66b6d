// The printed sheet as a PDF file, read back with poppler's pdftotext: through the PDF device,
// through QPrinter's own PDF output, and through the command-line companion torvale-pdf.

#include "sheet/impression.h"

#include "platform/paintedsurface.h"
#include "platform/recordingsurface.h"
#include "sheet/fdpfile.h"
#include "support/pdftext.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

#define REQUIRE_PDFTOTEXT()                                                                 \
    if (pdftotextProgram().isEmpty())                                                       \
    GTEST_SKIP() << "pdftotext is not installed (Debian package poppler-utils): the PDF " \
                    "files cannot be read back"

FicheDePerso::Record sampleSheet(const QString &name = QStringLiteral("Gauvain"))
{
    FicheDePerso::Record sheet;
    sheet[FicheDePerso::numberOf(u"Text3(0)")] = name;
    sheet[FicheDePerso::numberOf(u"Text13")] = QStringLiteral("1234");
    sheet[FicheDePerso::numberOf(u"Text105(5)")] = QStringLiteral("27");
    return sheet;
}

double arialWidth(const QString &text)
{
    RecordingSurface measure;
    measure.setScale(210, 297);
    measure.setFontSize(10);
    return measure.textWidth(text);
}

// The file is one A4 page on which the title, the right-hand traits and the sample's values stand
// at their places, within half a unit; `printable` is the printable area in points.
void expectSheetPage(const QString &path, const QRectF &printable, const QString &name = QStringLiteral("Gauvain"))
{
    const PdfText pdf = readPdfText(path);
    ASSERT_TRUE(pdf.error.isEmpty()) << pdf.error.toStdString();
    ASSERT_EQ(pdf.pages.size(), 1);
    EXPECT_NEAR(pdf.pages[0].width(), 595.28, 1);
    EXPECT_NEAR(pdf.pages[0].height(), 841.89, 1);

    const double unitX = printable.width() / 210, unitY = printable.height() / 297;
    const auto expectAt = [&](const QString &text, double x, double y) {
        const QList<PdfText::Word> found = pdf.find(text);
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        EXPECT_NEAR(found[0].box.left(), printable.left() + x * unitX, unitX / 2) << text.toStdString();
        EXPECT_NEAR(found[0].box.top(), printable.top() + y * unitY, unitY / 2) << text.toStdString();
    };
    expectAt(QStringLiteral("PENDRAGON"), 12, 7);
    expectAt(name, 10 + arialWidth(QStringLiteral("Nom")), 35);
    expectAt(QStringLiteral("1234"), 160, 10);
    expectAt(QStringLiteral("27"), 144 + arialWidth(QStringLiteral("TAI")), 249);
    const QList<PdfText::Word> vice = pdf.find(QStringLiteral("Couard"));
    ASSERT_EQ(vice.size(), 1);
    EXPECT_NEAR(vice[0].box.right(), printable.left() + 75 * unitX, unitX / 2);
}

// The printable area of the PDF device: a quarter inch in from every edge of A4.
QRectF pdfDevicePrintable()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0.25, 0.25, 0.25, 0.25),
                       QPageLayout::Inch)
        .paintRect(QPageLayout::Point);
}

// Pages painted on a QPrinter writing a PDF file, as on a printer.
class PrinterPdf final : public PaintedSurface {
public:
    explicit PrinterPdf(const QString &path) : printer_(QPrinter::HighResolution)
    {
        printer_.setOutputFormat(QPrinter::PdfFormat);
        printer_.setOutputFileName(path);
        setDevice(&printer_, printer_.resolution());
    }
    ~PrinterPdf() override { stopPainting(); }
    QRectF printable() const { return printer_.pageLayout().paintRect(QPageLayout::Point); }

private:
    QPrinter printer_;
};

struct CommandResult {
    int exitCode = -1;
    QString out;
    QString err;
};

CommandResult torvalePdf(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(TORVALE_PDF), arguments);
    CommandResult run;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished(5000);
        run.err = QStringLiteral("torvale-pdf did not finish within a minute");
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

int imagesIn(const QString &pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    if (!process.waitForFinished(30000))
        return -1;
    // Two heading lines, then one line per image.
    return int(QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed().split('\n').size()) - 2;
}

}  // namespace

TEST(SheetPdf, APrintedSheetIsOneA4PageWithItsValuesInPlace)
{
    REQUIRE_PDFTOTEXT();
    QTemporaryDir folder;
    {
        const QString path = folder.filePath(QStringLiteral("device.pdf"));
        PdfSurface page(path);
        ASSERT_EQ(impression::ImprimerFiche(page, sampleSheet(), {}), impression::Outcome::Printed) << page.error().toStdString();
        expectSheetPage(path, pdfDevicePrintable());
    }
    {
        const QString path = folder.filePath(QStringLiteral("printer.pdf"));
        PrinterPdf page(path);
        ASSERT_EQ(impression::ImprimerFiche(page, sampleSheet(), {}), impression::Outcome::Printed) << page.error().toStdString();
        expectSheetPage(path, page.printable());
    }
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
    gauvain[FicheDePerso::PicturePathNumber] = QStringLiteral("C:\\Joueurs\\Marc\\blason.bmp");
    ASSERT_EQ(FdpFile::write(dir.filePath(QStringLiteral("table/Gauvain.fdp")), gauvain), QString());
    ASSERT_EQ(FdpFile::write(dir.filePath(QStringLiteral("table/Perceval.fdp")), sampleSheet(QStringLiteral("Perceval"))),
              QString());

    const CommandResult run = torvalePdf({dir.filePath(QStringLiteral("table/Gauvain.fdp")), QStringLiteral("-o"),
                                dir.filePath(QStringLiteral("pdf/session")),
                                dir.filePath(QStringLiteral("table/Perceval.fdp"))});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains(QStringLiteral("torvale-pdf"))) << run.err.toStdString();
    expectSheetPage(dir.filePath(QStringLiteral("pdf/session/Gauvain.pdf")), pdfDevicePrintable());
    expectSheetPage(dir.filePath(QStringLiteral("pdf/session/Perceval.pdf")), pdfDevicePrintable(),
                    QStringLiteral("Perceval"));
    EXPECT_EQ(imagesIn(dir.filePath(QStringLiteral("pdf/session/Gauvain.pdf"))), 1);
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
    file.write("Marc\r\nGauvain\r\n");
    file.close();

    struct Case {
        QStringList arguments;
        int exitCode;
        const char *saying;
    };
    const Case cases[] = {
        {{dir.filePath(QStringLiteral("absent.fdp"))}, 1, "introuvable"},
        {{shortFile}, 1, "n'est pas une fiche de personnage complète : 2 valeurs lues sur 165"},
        {{dir.path()}, 1, "est un dossier"},
        {{}, 2, "aucune fiche"},
        {{good, QStringLiteral("-o")}, 2, "attend un dossier"},
        {{QStringLiteral("--couleur"), good}, 2, "option inconnue"},
        {{good, QStringLiteral("-o"), good}, 2, "ne peut pas être créé"},
    };
    for (const Case &c : cases) {
        const CommandResult run = torvalePdf(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.saying;
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.saying))) << c.saying << ": " << run.err.toStdString();
    }
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("court.pdf"))));

    // One sheet that cannot be read does not stop the others.
    const CommandResult mixed = torvalePdf({dir.filePath(QStringLiteral("absent.fdp")), good});
    EXPECT_EQ(mixed.exitCode, 1);
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("Gauvain.pdf"))));
}
