// The Print command on a character sheet: at once on the default printer, into a PDF file when
// no printer is installed, and what the user is told when the printer fails.

#include "sheet/sheetwindow.h"

#include "platform/twips.h"
#include "support/fakedialogs.h"
#include "support/fakeprinting.h"
#include "support/startmain.h"

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using Op = RecordingSurface::Op;

namespace {

// Each test gets a fresh main window from startMain, with a sheet opened through its menu.
// FakeDialogs records messages and file requests, and FakePrinting keeps each page sent to a
// printer or a PDF as a RecordingSurface.
class SheetPrint : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(main);
        // The menu action opens a new sheet that becomes the active document; the cast below stops
        // the test if that document is not an fdpForm1.
        trigger("mnuFiche");
        sheet = qobject_cast<fdpForm1 *>(main->activeDocument());
        ASSERT_TRUE(sheet);
        sheet->setValue(u"Text3(0)", QStringLiteral("Gauvain"));
        sheet->setValue(u"Policefiche", QStringLiteral("Times New Roman"));
        sheet->setValue(u"couleur", QStringLiteral("255"));
    }

    void trigger(const char *name) { main->findChild<QAction *>(QString::fromLatin1(name))->trigger(); }

    // The texts printed on a device, in order.
    static QStringList texts(const RecordingSurface *page) { return page ? page->texts() : QStringList(); }

    // Declared before main, the fakes exist when startMain runs and are destroyed after the
    // window, because members come down in reverse order.
    FakeDialogs dialogs;
    FakePrinting printers;
    QTemporaryDir folder;
    std::unique_ptr<frmMain> main = startMain();
    fdpForm1 *sheet = nullptr;
};

}  // namespace

TEST_F(SheetPrint, PrintSendsTheActiveSheetToTheDefaultPrinterAtOnce)
{
    trigger("mnuFilePrint");
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_TRUE(dialogs.fileRequests.isEmpty());
    // With a printer installed, the menu prints at once on the first printer; documents counts one
    // job opened and closed.
    ASSERT_EQ(printers.printers.size(), 1);
    const RecordingSurface *page = printers.printers[0];
    EXPECT_EQ(page->documents, 1);

    // The values come from the window, in its font and colour.
    const QList<RecordingSurface::Drawing> name = [&] {
        QList<RecordingSurface::Drawing> found;
        for (const auto &d : page->all(Op::Text))
            if (d.text == "Gauvain")
                found.append(d);
        return found;
    }();
    ASSERT_EQ(name.size(), 1);
    EXPECT_EQ(name[0].fontName, "Times New Roman");
    EXPECT_EQ(name[0].colour, qRgb(255, 0, 0));
    EXPECT_NEAR(name[0].at.y(), 35, 1e-6);
    EXPECT_TRUE(texts(page).contains("PENDRAGON"));
    // No picture was loaded, so no Picture operation is drawn.
    EXPECT_TRUE(page->all(Op::Picture).isEmpty());
}

TEST_F(SheetPrint, ThePictureShownOnTheSheetIsPrintedAtTheSizeOfItsBox)
{
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString path = folder.filePath(QStringLiteral("blason.bmp"));
    ASSERT_TRUE(image.save(path, "BMP"));
    sheet->setValue(FicheDePerso::PicturePathNumber, path);
    sheet->ChargerImageFiche();

    // Imprimer returns true once the page has gone out.
    ASSERT_TRUE(sheet->Imprimer());
    const QList<RecordingSurface::Drawing> pictures = printers.last()->all(Op::Picture);
    ASSERT_EQ(pictures.size(), 1);
    // The label's pixel size times Twips::perPixel gives the box in twips, which
    // impression::pictureRectangle turns into the rectangle where the drawing must end.
    // pictureSize stays at the bitmap's own 100 × 100.
    const QSizeF box = QSizeF(sheet->findChild<QLabel *>(QStringLiteral("Image1"))->size()) * Twips::perPixel();
    const QRectF expected = impression::pictureRectangle(box);
    EXPECT_NEAR(pictures[0].at.x(), 145, 1e-6);
    EXPECT_NEAR(pictures[0].to.x(), expected.right(), 1e-6);
    EXPECT_NEAR(pictures[0].to.y(), expected.bottom(), 1e-6);
    EXPECT_EQ(pictures[0].pictureSize, QSize(100, 100));
}

TEST_F(SheetPrint, WithoutAPrinterTheSheetMayGoToAPdfFile)
{
    // With no printer, Imprimer asks whether to make a PDF; answering No returns false and writes
    // no file.
    printers.printerInstalled = false;
    dialogs.messageAnswers = {Dialogs::Answer::No};
    EXPECT_FALSE(sheet->Imprimer());
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].text.startsWith("Aucune imprimante n'est installée."));
    EXPECT_TRUE(printers.pdfs.isEmpty());

    const QString pdf = folder.filePath(QStringLiteral("Gauvain.pdf"));
    // Yes then takes the path answered by the file dialog, and the PDF holds one document with the
    // sheet's texts.
    dialogs.messageAnswers = {Dialogs::Answer::Yes};
    dialogs.fileAnswers = {pdf};
    EXPECT_TRUE(sheet->Imprimer());
    EXPECT_EQ(printers.pdfPaths, QStringList({pdf}));
    ASSERT_EQ(printers.pdfs.size(), 1);
    EXPECT_EQ(printers.pdfs[0]->documents, 1);
    EXPECT_TRUE(texts(printers.pdfs[0]).contains("Gauvain"));
    EXPECT_EQ(dialogs.messages.size(), 2);   // the question again, and nothing more
}

TEST_F(SheetPrint, APrinterFaultIsReportedWithWhatBecameOfThePage)
{
    // Each case fills one fault and leaves the other empty; saying is the wording the single
    // message must contain.
    struct Case {
        const char *startFault;
        const char *finishFault;
        const char *saying;
    };
    const Case cases[] = {
        {"L'imprimante « Bureau » n'a pas pu commencer l'impression.", "", "aucune page n'est partie"},
        {"", "L'imprimante « Bureau » a signalé une erreur.", "pas en entier"},
    };
    for (const Case &c : cases) {
        // Cleared on each pass, so the count of one holds for each case on its own.
        dialogs.messages.clear();
        printers.failToStart = QString::fromUtf8(c.startFault);
        printers.failToFinish = QString::fromUtf8(c.finishFault);
        EXPECT_FALSE(sheet->Imprimer());
        ASSERT_EQ(dialogs.messages.size(), 1) << c.saying;
        const FakeDialogs::Message &said = dialogs.messages[0];
        EXPECT_TRUE(said.text.contains(QString::fromUtf8(c.saying))) << said.text.toStdString();
        // The text of whichever fault is not empty must also be quoted in the message.
        EXPECT_TRUE(said.text.contains(QString::fromUtf8(*c.startFault ? c.startFault : c.finishFault)))
            << said.text.toStdString();
        EXPECT_EQ(said.title, "Erreur d'impression");
        EXPECT_EQ(said.icon, Dialogs::Icon::Critical);
    }
}
