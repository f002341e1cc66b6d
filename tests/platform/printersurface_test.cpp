// The page-drawing device: units and scale, the current point, text measurement, line styles,
// documents and their failures, seen through the recording device.

#include "platform/paintedsurface.h"
#include "platform/recordingsurface.h"
#include "support/fakedialogs.h"
#include "support/fakeprinting.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using Op = RecordingSurface::Op;

// Exercises the page-drawing interface through RecordingSurface, which keeps each drawing call in
// drawings with its page, font, colour and line attributes. It also uses PdfSurface, which writes
// a real file. The tests cover how units and a user scale map onto the printable area and how
// printed text moves the current point. They also check which line styles survive at which widths,
// and how ending a document resets colour and underline. Finally they check how choosePrinter
// offers a PDF file when no printer is installed, and when a PDF file appears on disk. FakeDialogs
// and FakePrinting supply scripted answers and record what was asked.
TEST(PrinterSurface, UnitsAndScaleMapOntoThePrintableArea)
{
    RecordingSurface page({8.0, 10.0});
    page.setUnitInches();
    EXPECT_DOUBLE_EQ(page.printableWidth(), 8.0);
    page.setUnitMillimetres();
    // The area is 8 by 10 inches, and 10 × 25.4 = 254 millimetres.
    EXPECT_DOUBLE_EQ(page.printableHeight(), 254.0);
    // setScale makes the printable area measure 210 by 297 user units, whatever the unit was.
    page.setScale(210, 297);
    EXPECT_DOUBLE_EQ(page.printableWidth(), 210);
    EXPECT_DOUBLE_EQ(page.printableHeight(), 297);

    // The current point keeps its place on the page when the unit changes.
    page.setCurrentPoint(105, 148.5);
    page.setUnitInches();
    // 105 of 210 units across 8 inches is 4 inches, and 148.5 of 297 units down 10 inches is 5
    // inches.
    EXPECT_DOUBLE_EQ(page.currentX(), 4.0);
    EXPECT_DOUBLE_EQ(page.currentY(), 5.0);

    page.setScale(210, 297);
    // With the scale restored, the recorded line comes back in the same user units it was drawn
    // in.
    page.drawLine({5, 5}, {85, 296});
    ASSERT_EQ(page.drawings.size(), 1);
    EXPECT_NEAR(page.drawings[0].at.x(), 5, 1e-9);
    EXPECT_NEAR(page.drawings[0].to.y(), 296, 1e-9);
}

TEST(PrinterSurface, TextMovesTheCurrentPointAlongTheLineOrDownToTheLeftEdge)
{
    RecordingSurface page;
    page.setUnitInches();
    page.setFontName("Arial");
    page.setFontSize(10);
    const double width = page.textWidth("PENDRAGON");
    // At 10 points, nine Arial capitals measure between half an inch and an inch and a half.
    EXPECT_GT(width, 0.5);
    EXPECT_LT(width, 1.5);
    page.setFontSize(20);
    EXPECT_NEAR(page.textWidth("PENDRAGON"), 2 * width, 0.02);   // measured without hinting
    page.setFontBold(true);
    EXPECT_GT(page.textWidth("PENDRAGON"), 2 * width);

    page.setCurrentPoint(1, 1);
    page.printText("PENDRAGON", false);
    // Text printed without a new line moves X by its width and leaves Y where it was.
    EXPECT_NEAR(page.currentX(), 1 + page.textWidth("PENDRAGON"), 1e-9);
    EXPECT_DOUBLE_EQ(page.currentY(), 1);
    page.printText("", true);
    // A new line, even after empty text, returns X to the left edge and moves Y down by one line
    // height.
    EXPECT_DOUBLE_EQ(page.currentX(), 0);
    EXPECT_NEAR(page.currentY(), 1 + page.lineHeightInches(), 1e-9);
    // drawings[0] is the first PENDRAGON, recorded with the bold 20-point font then in force.
    EXPECT_TRUE(page.drawings[0].bold);
    EXPECT_EQ(page.drawings[0].fontSize, 20);
}

TEST(PrinterSurface, DotsShowOnlyOnLinesOneDotWide)
{
    RecordingSurface page;
    page.setLineStyle(PrinterSurface::LineStyle::Dotted);
    for (int width : {1, 2, 4}) {
        page.setLineWidth(width);
        page.drawLine({0, 0}, {1, 0});
    }
    const auto lines = page.all(Op::Line);
    ASSERT_EQ(lines.size(), 3);
    // Dotted is kept only at width 1, width 2 is recorded as solid, and width 4 keeps its width.
    EXPECT_EQ(lines[0].lineStyle, PrinterSurface::LineStyle::Dotted);
    EXPECT_EQ(lines[1].lineStyle, PrinterSurface::LineStyle::Solid);
    EXPECT_EQ(lines[2].lineWidth, 4);
}

TEST(PrinterSurface, DocumentsEndAndANewOneStartsInBlackWithoutUnderline)
{
    RecordingSurface page;
    EXPECT_TRUE(page.endDocument());   // nothing drawn: one blank page all the same
    EXPECT_EQ(page.documents, 1);

    page.setTextColour(qRgb(255, 0, 0));
    page.setFontUnderline(true);
    page.printText("a", true);
    page.newPage();
    page.printText("b", true);
    // newPage sends the second text to page 2.
    EXPECT_EQ(page.all(Op::Text).last().page, 2);
    EXPECT_TRUE(page.endDocument());
    page.printText("c", true);
    // Colour and underline set in the first document do not carry past endDocument, so the next
    // text is black and not underlined.
    EXPECT_EQ(page.all(Op::Text).last().colour, qRgb(0, 0, 0));
    EXPECT_FALSE(page.all(Op::Text).last().underline);

    // A printer that cannot be reached draws nothing and says why when the document ends.
    RecordingSurface missing;
    // failToStart makes the device fail as an unreachable printer would: nothing is recorded, and
    // the message comes back through error.
    missing.failToStart = "Aucune imprimante n'est installée.";
    missing.printText("perdu", true);
    EXPECT_FALSE(missing.endDocument());
    EXPECT_EQ(missing.error(), "Aucune imprimante n'est installée.");
    EXPECT_TRUE(missing.drawings.isEmpty());
}

TEST(PrinterSurface, WithoutAPrinterThePagesMayGoToAPdfFile)
{
    FakeDialogs dialogs;
    FakePrinting printers;
    EXPECT_NE(choosePrinter(nullptr), nullptr);   // the default printer, asking nothing
    EXPECT_TRUE(dialogs.messages.isEmpty());

    printers.printerInstalled = false;
    dialogs.messageAnswers = {Dialogs::Answer::No};
    // With no printer installed, the user is asked once whether to print to a file, and No gives
    // no printer.
    EXPECT_EQ(choosePrinter(nullptr), nullptr);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].text.startsWith("Aucune imprimante n'est installée."));

    dialogs.messageAnswers = {Dialogs::Answer::Yes};
    dialogs.fileAnswers = {std::nullopt};   // the file dialog cancelled
    EXPECT_EQ(choosePrinter(nullptr), nullptr);
    EXPECT_TRUE(printers.pdfPaths.isEmpty());

    dialogs.messageAnswers = {Dialogs::Answer::Yes};
    dialogs.fileAnswers = {QStringLiteral("/tmp/fiche.pdf")};
    // Yes followed by a chosen path gives a printer writing a PDF at that path, asked for with the
    // PDF filter.
    EXPECT_NE(choosePrinter(nullptr), nullptr);
    EXPECT_EQ(printers.pdfPaths, QStringList({"/tmp/fiche.pdf"}));
    EXPECT_EQ(dialogs.fileRequests.last().filter, "Document PDF (*.pdf)|*.pdf");
}

TEST(PrinterSurface, PdfFileIsWrittenOnlyWhenTheDocumentEndsWell)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("page.pdf");
    {
        PdfSurface pdf(path);
        pdf.setScale(210, 297);
        pdf.printText("PENDRAGON", true);
        // Never ended: no file left behind.
    }
    EXPECT_FALSE(QFile::exists(path));
    {
        PdfSurface pdf(path);
        pdf.setPaperA4();
        pdf.setScale(210, 297);
        pdf.setLineWidth(4);
        pdf.drawRectangle({5, 5}, {85, 296});
        pdf.printText("PENDRAGON", true);
        EXPECT_TRUE(pdf.endDocument()) << pdf.error().toStdString();
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Every PDF starts with the %PDF- header.
    EXPECT_TRUE(file.read(5) == "%PDF-");

    PdfSurface nowhere(dir.filePath("absent/page.pdf"));
    nowhere.printText("x", true);
    // A path in a folder that does not exist makes endDocument fail, and error says the file could
    // not be created.
    EXPECT_FALSE(nowhere.endDocument());
    EXPECT_TRUE(nowhere.error().contains("n'a pas pu être créé"));
}
