/*
 * Checks the sheet window fdpForm1, built on its own with a fixed list of fonts, while FakeDialogs
 * records each message, file request and colour request and hands back answers queued by the test.
 * Tests reach controls by object name and read and write values through value and setValue, by
 * field number or by object name. FicheChange and isModified show whether a change counted.
 * Pictures are BMP files written into a temporary folder. Layout checks compare widget geometries
 * with twips converted through Twips.
 */
#include "sheet/fdpfile.h"
#include "sheet/fichedeperso.h"
#include "sheet/sheetwindow.h"

#include "platform/twips.h"
#include "support/fakedialogs.h"

#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

const QStringList Fonts{QStringLiteral("Times New Roman"), QStringLiteral("Arial"),
                        QStringLiteral("Courier New")};

class SheetWindow : public ::testing::Test {
protected:
    QLineEdit *box(const char *name) const { return child<QLineEdit>(name); }
    QLabel *label(const char *name) const { return child<QLabel>(name); }

    // Searches every descendant by object name and type; a miss is recorded as a failure naming
    // the widget, and null is returned.
    template <typename T>
    T *child(const char *name) const
    {
        T *w = sheet->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // A BMP file of the given size in pixels, in a folder that lives as long as the test:
    // blue, its top-left quarter red.
    QString bitmap(int width, int height)
    {
        // For a 100 × 400 bitmap the red quarter covers x below 50 and y below 200; the shrink
        // test reads its far corner against that limit.
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::blue);
        for (int y = 0; y < height / 2; ++y)
            for (int x = 0; x < width / 2; ++x)
                image.setPixel(x, y, qRgb(255, 0, 0));
        // The file is named by its size, so a second bitmap of the same size overwrites the first
        // in the same folder.
        const QString path = folder.filePath(QStringLiteral("%1x%2.bmp").arg(width).arg(height));
        EXPECT_TRUE(image.save(path, "BMP"));
        return path;
    }

    QSize shownSize() const { return child<QLabel>("Image1")->size(); }

    // Declared before sheet, the fake exists when the window is built and is destroyed after it,
    // because members come down in reverse order.
    FakeDialogs dialogs;
    QTemporaryDir folder;
    std::unique_ptr<fdpForm1> sheet = std::make_unique<fdpForm1>(Fonts);
};

}  // namespace

TEST_F(SheetWindow, NewSheetHoldsTheInitialValues)
{
    EXPECT_EQ(sheet->objectName(), QStringLiteral("fdpForm1"));
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Fiche1"));
    EXPECT_EQ(sheet->kind(), DocumentWindow::Sheet);
    EXPECT_FALSE(sheet->FicheChange);
    EXPECT_FALSE(sheet->isModified());

    // Indices 0 to 12 of both arrays: each Text123 box starts at "10" and each Text7 box starts
    // empty.
    for (int k = 0; k <= 12; ++k) {
        EXPECT_EQ(box(qPrintable(QStringLiteral("Text123(%1)").arg(k)))->text(), QStringLiteral("10")) << k;
        EXPECT_EQ(box(qPrintable(QStringLiteral("Text7(%1)").arg(k)))->text(), QString()) << k;
    }
    EXPECT_EQ(label("Label5")->text(), QStringLiteral("Label5"));
    EXPECT_EQ(child<QComboBox>("Policefiche")->currentText(), QStringLiteral("Arial"));
    EXPECT_EQ(sheet->inkColour(), QColor(Qt::black));
    EXPECT_EQ(label("Label6")->text(), QStringLiteral("Label6"));
    // On a new sheet filePath reads back the Label6 caption.
    EXPECT_EQ(sheet->filePath(), QStringLiteral("Label6"));
    EXPECT_FALSE(label("Label5")->isVisibleTo(sheet.get()));
    EXPECT_FALSE(label("Label6")->isVisibleTo(sheet.get()));
    EXPECT_TRUE(box("Text1")->isReadOnly());
    EXPECT_FALSE(child<QPushButton>("Command1")->icon().pixmap(16, 16).isNull());
    EXPECT_FALSE(sheet->windowIcon().pixmap(16, 16).isNull());

    // Read back through the record, every value is its initial text, colour "0" included.
    EXPECT_EQ(sheet->record(), FicheDePerso::Record());
}

TEST_F(SheetWindow, EveryValueHasOneControlOfItsName)
{
    // Each field number from 1 to TextCount maps to a name carried by exactly one QLineEdit, so no
    // value is shown twice or has no box.
    for (int n = 1; n <= FicheDePerso::TextCount; ++n) {
        const QString name = FicheDePerso::objectName(FicheDePerso::field(n));
        EXPECT_EQ(sheet->findChildren<QLineEdit *>(name).size(), 1) << name.toStdString();
    }
    // Controls that hold no value must also be unique, since findChild would return only one of
    // two widgets with the same name.
    for (const char *name : {"Text1", "Text2", "Text3(0)", "Text123(12)", "Text105(17)", "Label5",
                             "Label6", "Image1", "Shape1", "Picture1", "SSTab1", "Frame18",
                             "Policefiche", "couleur", "Command1", "Label1(0)", "Label1(9)"})
        EXPECT_EQ(sheet->findChildren<QWidget *>(QString::fromLatin1(name)).size(), 1) << name;
    EXPECT_EQ(label("Label1(5)")->text(), QStringLiteral("Rang d'aînesse"));
}

TEST_F(SheetWindow, FontBoxOffersTheSortedListAndSaysArial)
{
    // The sort ignores case: in plain code-point order "alpha" would come after "Zapf".
    fdpForm1 withoutArial({QStringLiteral("Zapf"), QStringLiteral("alpha"), QStringLiteral("Bodoni")});
    auto *fonts = withoutArial.findChild<QComboBox *>(QStringLiteral("Policefiche"));
    ASSERT_NE(fonts, nullptr);
    EXPECT_TRUE(fonts->isEditable());
    ASSERT_EQ(fonts->count(), 3);
    EXPECT_EQ(fonts->itemText(0), QStringLiteral("alpha"));
    EXPECT_EQ(fonts->itemText(1), QStringLiteral("Bodoni"));
    EXPECT_EQ(fonts->itemText(2), QStringLiteral("Zapf"));
    // Arial is not in this list, yet the editable combo box still shows it and the font value
    // reads it back.
    EXPECT_EQ(fonts->currentText(), QStringLiteral("Arial"));
    EXPECT_EQ(withoutArial.value(FicheDePerso::FontNameNumber), QStringLiteral("Arial"));

    // The fixture's list holds Arial, so here the current index points at that item.
    auto *listed = child<QComboBox>("Policefiche");
    EXPECT_EQ(listed->itemText(listed->currentIndex()), QStringLiteral("Arial"));
}

TEST_F(SheetWindow, BoxesRefuseCharactersBeyondTheirMaximum)
{
    // Each pair is a box and how many of the 40 typed characters it keeps; the last three boxes
    // have no limit of their own.
    const std::pair<const char *, int> cases[] = {
        {"Text3(5)", 2}, {"Text3(9)", 2}, {"Text31", 4}, {"Text32", 4}, {"Text123(0)", 2},
        {"Text20(4)", 2}, {"Text20(8)", 2}, {"Text87", 2}, {"Text97", 3}, {"Text7(12)", 2},
        {"Text3(0)", 40}, {"Text14(0)", 40}, {"Text6(0)", 40},   // no limit: all 40 typed
    };
    const QString typed = QStringLiteral("1234567890").repeated(4);
    for (const auto &[name, max] : cases) {
        QLineEdit *edit = box(name);
        edit->clear();
        QTest::keyClicks(edit, typed);
        EXPECT_EQ(edit->text(), typed.left(max)) << name;
    }
}

TEST_F(SheetWindow, LongerValueSetByTheProgramIsKeptWhole)
{
    // A sheet file may hold more than a box lets the user type: reading it must lose nothing,
    // while typing in that box is still held back once the value is short again.
    ASSERT_TRUE(sheet->setValue(u"Text3(9)", "12345"));
    EXPECT_EQ(sheet->value(u"Text3(9)"), "12345");
    // 40000 characters is more than QLineEdit's default maximum of 32767, yet setValue keeps the
    // value whole.
    const QString huge(40000, QLatin1Char('x'));
    ASSERT_TRUE(sheet->setValue(u"Text2", huge));
    EXPECT_EQ(sheet->value(u"Text2"), huge);

    ASSERT_TRUE(sheet->setValue(u"Text3(9)", ""));
    QTest::keyClicks(box("Text3(9)"), "123");
    EXPECT_EQ(sheet->value(u"Text3(9)"), "12");

    // While the box still holds the long value, typing adds nothing; once shortened by the
    // user, it takes no more than its limit again.
    ASSERT_TRUE(sheet->setValue(u"Text3(9)", "12345"));
    QLineEdit *rank = box("Text3(9)");
    rank->setFocus();
    // Moves the cursor to the end without selecting, so the key below would be appended.
    rank->end(false);
    QTest::keyClicks(rank, "6");
    EXPECT_EQ(sheet->value(u"Text3(9)"), "12345");
    // Backspace leaves "1234", still longer than the limit of 2, so "67" is refused as well.
    QTest::keyClick(rank, Qt::Key_Backspace);
    QTest::keyClicks(rank, "67");
    EXPECT_EQ(sheet->value(u"Text3(9)"), "1234");
    // Replacing the whole selection brings the box back under its limit: "9876" keeps only "98".
    rank->selectAll();
    QTest::keyClicks(rank, "9876");
    EXPECT_EQ(sheet->value(u"Text3(9)"), "98");
}

// A paste that does not fit its box keeps what fits, never half a character, and says so once.
TEST_F(SheetWindow, APasteCutByItsBoxSaysSo)
{
    const QString emoji = QStringLiteral("\U0001F5E1");   // a dagger: two UTF-16 units
    struct Case {
        const char *name, *box;
        QString before;
        int cursor;          // where the paste goes; -1 replaces everything
        QString pasted, after;
        int left;            // characters said to be left out; 0 for no message
    };
    // Traced: "into the middle" has room for one character, so "2" goes before "1" and 2 of "234"
    // are left out. "not inside a character" has room for one UTF-16 unit, but the dagger takes
    // two, so nothing goes in and all 3 units are counted. left counts UTF-16 units, so keeping
    // the whole dagger leaves 1 out.
    const Case cases[] = {
        {"too long for « Age »", "Text3(9)", "", 0, "12345", "12", 3},
        {"fits", "Text3(9)", "", 0, "12", "12", 0},
        {"into the middle", "Text3(9)", "1", 0, "234", "21", 2},
        {"not inside a character", "Text3(9)", "1", 1, emoji + "x", "1", 3},
        {"a whole character fits", "Text3(9)", "", 0, emoji + "x", emoji, 1},
        {"40 000 into a box without a limit of its own", "Text2", "", 0, QString(40000, 'x'),
         QString(32767, 'x'), 40000 - 32767},
        {"replacing all", "Text31", "12", -1, "345678", "3456", 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QLineEdit *edit = box(c.box);
        // Set before focusing, so each case starts from its own text, whatever the previous case
        // left in the box.
        sheet->setValue(QString::fromLatin1(c.box), c.before);
        edit->setFocus();
        if (c.cursor < 0)
            edit->selectAll();
        else
            edit->setCursorPosition(c.cursor);
        QGuiApplication::clipboard()->setText(c.pasted);
        dialogs.messages.clear();
        edit->paste();
        // Lets any event queued by the paste run before the text and the messages are checked.
        QCoreApplication::processEvents();
        EXPECT_EQ(edit->text(), c.after);
        if (c.left == 0) {
            EXPECT_TRUE(dialogs.messages.isEmpty());
            continue;
        }
        ASSERT_EQ(dialogs.messages.size(), 1);
        EXPECT_EQ(dialogs.messages[0].title, "Texte coupé");
        // The message must give the number left out, as in "3 derniers caractères".
        EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("%1 derniers caractères").arg(c.left)))
            << dialogs.messages[0].text.toStdString();
    }

    // Typing into a full box is refused without a word, and undo still undoes what was typed.
    QLineEdit *age = box("Text3(9)");
    sheet->setValue(u"Text3(9)", "");
    dialogs.messages.clear();
    QTest::keyClicks(age, "123");
    QCoreApplication::processEvents();
    EXPECT_EQ(age->text(), "12");
    EXPECT_TRUE(dialogs.messages.isEmpty());
    age->undo();   // the typing is one step, kept though a key was refused
    EXPECT_EQ(age->text(), "");
}

TEST_F(SheetWindow, BoxesFilledFromAFileShowTheBeginningOfTheirValue)
{
    sheet->show();
    FdpFile::ReadResult read;
    // Values for numbers 1 to ColourNumber − 1, each far over 20 characters: " début 1 ", 60 x's,
    // then " fin".
    for (int n = 1; n < FicheDePerso::ColourNumber; ++n)
        read.lines << QStringLiteral("début %1 ").arg(n) + QString(60, QLatin1Char('x')) + QStringLiteral(" fin");
    sheet->chargerFichier(read);
    for (QLineEdit *edit : sheet->findChildren<QLineEdit *>()) {
        // Only boxes that took one of the long lines pass this size test; short initial texts such
        // as "10" are skipped.
        if (edit->text().size() > 20) {
            EXPECT_EQ(edit->cursorPosition(), 0) << edit->objectName().toStdString();
        }
    }
}

TEST_F(SheetWindow, TopBoxMirrorsTheName)
{
    QLineEdit *top = box("Text1");
    QTest::keyClicks(box("Text3(0)"), QStringLiteral("Gauvain"));
    EXPECT_EQ(top->text(), QStringLiteral("Gauvain"));

    // Text1 is overwritten by hand; typing into another box then rewrites it from Text3(0), so the
    // stale text does not last.
    top->setText(QStringLiteral("périmé"));
    QTest::keyClicks(box("Text3(4)"), QStringLiteral("Lot"));
    EXPECT_EQ(top->text(), QStringLiteral("Gauvain"));

    // setValue by name updates the mirror as typing does.
    sheet->setValue(QStringLiteral("Text3(0)"), QStringLiteral("Perceval"));
    EXPECT_EQ(top->text(), QStringLiteral("Perceval"));
}

TEST_F(SheetWindow, ValuesAreReadAndWrittenByNumberAndByName)
{
    // Number 57 is the Text28 box, and its spaces are kept as given.
    EXPECT_TRUE(sheet->setValue(57, QStringLiteral(" 12 ")));
    EXPECT_EQ(box("Text28")->text(), QStringLiteral(" 12 "));
    EXPECT_EQ(sheet->value(QStringLiteral("Text28")), QStringLiteral(" 12 "));

    EXPECT_TRUE(sheet->setValue(QStringLiteral("Text105(16)"), QStringLiteral("Roncin")));
    EXPECT_EQ(sheet->value(148), QStringLiteral("Roncin"));

    EXPECT_TRUE(sheet->setValue(164, QStringLiteral("Police absente")));
    EXPECT_EQ(child<QComboBox>("Policefiche")->currentText(), QStringLiteral("Police absente"));

    // 65280 is 255 × 256 and reads as green: the lowest byte is red, the next green, as "255"
    // alone gave red.
    EXPECT_TRUE(sheet->setValue(165, QStringLiteral("65280")));
    EXPECT_EQ(sheet->inkColour(), QColor(0, 255, 0));
    // 16777216 is 2^24, the first value past three bytes; each refused value leaves the previous
    // colour in place.
    for (const char *bad : {"", "vert", "-1", "16777216", "12.5"})
        EXPECT_FALSE(sheet->setValue(165, QString::fromLatin1(bad))) << bad;
    EXPECT_EQ(sheet->value(165), QStringLiteral("65280"));

    // 0 and 166 lie outside the numbering, and Text14(6) names no field, so its value reads as
    // empty.
    EXPECT_FALSE(sheet->setValue(0, QStringLiteral("x")));
    EXPECT_FALSE(sheet->setValue(166, QStringLiteral("x")));
    EXPECT_FALSE(sheet->setValue(QStringLiteral("Text14(6)"), QStringLiteral("x")));
    EXPECT_EQ(sheet->value(QStringLiteral("Text14(6)")), QString());

    // A whole record goes in and comes back out unchanged.
    FicheDePerso::Record r;
    for (int n = 1; n <= FicheDePerso::TextCount; ++n)
        r[n] = QString::number(n % 100);
    r[163] = QStringLiteral("/images/blason.bmp");
    r[164] = QStringLiteral("Courier New");
    r[165] = QStringLiteral("255");
    fdpForm1 other(Fonts);
    EXPECT_TRUE(other.setRecord(r));
    EXPECT_EQ(other.record(), r);
}

TEST_F(SheetWindow, AnyBoxChangeMarksTheSheetChanged)
{
    // A fresh sheet for each field, so each mark can only come from that one box.
    for (int n = 1; n <= FicheDePerso::TextCount; ++n) {
        fdpForm1 fresh(Fonts);
        const QString name = FicheDePerso::objectName(FicheDePerso::field(n));
        auto *edit = fresh.findChild<QLineEdit *>(name);
        ASSERT_NE(edit, nullptr) << name.toStdString();
        edit->setText(QStringLiteral("7"));   // differs from every initial text, fits every box
        EXPECT_TRUE(fresh.FicheChange) << name.toStdString();
    }
    fdpForm1 typed(Fonts);
    QTest::keyClicks(typed.findChild<QLineEdit *>(QStringLiteral("Text2")), QStringLiteral("Yvain"));
    EXPECT_TRUE(typed.isModified());

    fdpForm1 picture(Fonts);
    // Number 163 holds the picture path, and changing it counts as a change to the sheet.
    picture.setValue(163, QStringLiteral("/ailleurs/blason.bmp"));
    EXPECT_TRUE(picture.FicheChange);
}

TEST_F(SheetWindow, FontOrColourAloneLeavesTheSheetUnchanged)
{
    // Typing goes into the font box's line edit, as a user would.
    QTest::keyClicks(child<QComboBox>("Policefiche")->lineEdit(), QStringLiteral(" Narrow"));
    sheet->setValue(164, QStringLiteral("Courier New"));
    // One queued colour answer, so the button's dialog returns blue.
    dialogs.colorAnswers.push_back(QColor(Qt::blue));
    child<QPushButton>("couleur")->click();
    sheet->setValue(165, QStringLiteral("255"));
    sheet->setValue(163, QStringLiteral("Label5"));   // the same path: no change
    EXPECT_FALSE(sheet->FicheChange);
}

TEST_F(SheetWindow, ColourDialogStartsFromTheButtonAndCancelKeepsIt)
{
    const QColor red(255, 0, 0);
    sheet->setValue(165, QStringLiteral("255"));   // as read from a file
    auto *button = child<QPushButton>("couleur");

    // No colour answer is queued, so the dialog comes back cancelled; colorPresets records the
    // colour it was opened with.
    button->click();   // cancelled
    ASSERT_EQ(dialogs.colorPresets.size(), 1);
    EXPECT_EQ(dialogs.colorPresets[0], red);
    EXPECT_EQ(sheet->inkColour(), red);
    EXPECT_EQ(sheet->value(165), QStringLiteral("255"));

    dialogs.colorAnswers.push_back(QColor(0, 0, 255));
    button->click();
    ASSERT_EQ(dialogs.colorPresets.size(), 2);
    EXPECT_EQ(dialogs.colorPresets[1], red);
    // Blue (0, 0, 255) is stored as 16711680, that is 255 × 65536: blue sits in the third byte.
    EXPECT_EQ(sheet->value(165), QStringLiteral("16711680"));

    button->click();   // cancelled again: the dialog now starts from blue
    EXPECT_EQ(dialogs.colorPresets[2], QColor(0, 0, 255));
    EXPECT_EQ(sheet->value(165), QStringLiteral("16711680"));
    // None of the colour changes above counts as a change to the sheet.
    EXPECT_FALSE(sheet->FicheChange);
}

TEST_F(SheetWindow, LineBreaksNeverReachAValue)
{
    QLineEdit *name = box("Text3(0)");
    // Each run of line breaks, "\r\n" or "\n\n", becomes one space, so the name reads as one line.
    QGuiApplication::clipboard()->setText(QStringLiteral("Gauvain\r\nd'Orcanie\n\nle Preux"));
    name->paste();
    EXPECT_EQ(name->text(), QStringLiteral("Gauvain d'Orcanie le Preux"));
    EXPECT_EQ(box("Text1")->text(), QStringLiteral("Gauvain d'Orcanie le Preux"));
    EXPECT_TRUE(sheet->FicheChange);

    QLineEdit *glory = box("Text13");
    // setText on a box is cleaned the same way as a paste.
    glory->setText(QStringLiteral("1\r\n2"));
    EXPECT_EQ(glory->text(), QStringLiteral("1 2"));

    sheet->setValue(58, QStringLiteral("bras\ncassé\r\n"));
    // A trailing "\r\n" becomes a trailing space; nothing is trimmed.
    EXPECT_EQ(sheet->value(58), QStringLiteral("bras cassé "));
    // Path and font values are cleaned too, not only the text boxes.
    sheet->setValue(163, QStringLiteral("C:\\images\r\nblason.bmp"));
    EXPECT_EQ(sheet->value(163), QStringLiteral("C:\\images blason.bmp"));
    sheet->setValue(164, QStringLiteral("Times\nNew Roman"));
    EXPECT_EQ(sheet->value(164), QStringLiteral("Times New Roman"));
}

TEST_F(SheetWindow, TooLargePictureIsRefusedButItsPathKept)
{
    ASSERT_EQ(Twips::perPixel(), 15.0) << "the picture sizes below assume 96 dots per inch";
    const QString path = bitmap(800, 100);   // 12000 twips wide
    dialogs.fileAnswers.push_back(path);
    child<QPushButton>("Command1")->click();

    ASSERT_EQ(dialogs.fileRequests.size(), 1);
    // The filter is passed on in its "label|pattern" form, and mustExist asks for an existing
    // file.
    EXPECT_EQ(dialogs.fileRequests[0].filter, QStringLiteral("Image BMP(*.bmp)|*.bmp"));
    EXPECT_TRUE(dialogs.fileRequests[0].mustExist);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("L'image est trop lourde à charger"));
    EXPECT_EQ(dialogs.messages[0].title, QString());   // the application's title
    EXPECT_EQ(dialogs.messages[0].buttons, Dialogs::Buttons::Ok);
    // Though the picture is refused, the chosen path is stored and the sheet is marked changed,
    // while the box shows nothing.
    EXPECT_EQ(sheet->value(163), path);
    EXPECT_TRUE(sheet->FicheChange);
    EXPECT_TRUE(label("Image1")->pixmap().isNull());

    // Read back from a file, the same picture is shown, reduced, with no message:
    // 800 × 100 pixels take fourteen tenths off, to 183 × 23.
    fdpForm1 reread(Fonts);
    reread.setValue(163, path);
    // Loading for a sheet read back does not refuse the picture: it shrinks the box and gives no
    // message.
    reread.ChargerImageFiche();
    auto *image = reread.findChild<QLabel *>(QStringLiteral("Image1"));
    EXPECT_EQ(image->size(), QSize(183, 23));
    EXPECT_EQ(image->pixmap().size(), QSize(800, 100));   // natural size, cut by the box
    // Shape1 takes exactly the geometry of Image1.
    EXPECT_EQ(reread.findChild<QWidget *>(QStringLiteral("Shape1"))->geometry(), image->geometry());
    EXPECT_EQ(dialogs.messages.size(), 1);
}

TEST_F(SheetWindow, InsertedPictureShrinksToTheBox)
{
    ASSERT_EQ(Twips::perPixel(), 15.0) << "the picture sizes below assume 96 dots per inch";
    struct Case {
        QSize picture;
        QSize shown;
    };
    // 600 × 600: both sides lose a tenth until 188 high, then once more for the width.
    const Case cases[] = {{{600, 600}, {169, 169}}, {{100, 400}, {48, 192}}, {{50, 60}, {50, 60}}};
    for (const Case &c : cases) {
        dialogs.fileAnswers.push_back(bitmap(c.picture.width(), c.picture.height()));
        child<QPushButton>("Command1")->click();
        EXPECT_EQ(shownSize(), c.shown) << c.picture.width() << "x" << c.picture.height();
        EXPECT_EQ(label("Image1")->pixmap().size(), c.picture);
        // Not scaled but cut: the box's far corner shows the picture's pixel at that place.
        const QImage shown = label("Image1")->grab().toImage();
        // The red quarter ends at half the picture, so the corner at (shown − 1) is red only when
        // both shown sides are at most half: 169 ≤ 300, and 48 ≤ 50 with 192 ≤ 200. The 50 × 60
        // picture is shown whole, so its corner is blue.
        const QColor expected = c.shown.width() <= c.picture.width() / 2
                                        && c.shown.height() <= c.picture.height() / 2
                                    ? Qt::red : Qt::blue;
        EXPECT_EQ(shown.pixelColor(c.shown.width() - 1, c.shown.height() - 1), expected);
        EXPECT_EQ(child<QWidget>("Shape1")->geometry(), label("Image1")->geometry());
        // Picture1 keeps the picture's natural size.
        EXPECT_EQ(label("Picture1")->size(), c.picture);
    }
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_TRUE(sheet->FicheChange);
}

TEST_F(SheetWindow, PictureThatCannotBeHadChangesNothing)
{
    const QSize box = shownSize();
    // No file answer is queued, so the request comes back cancelled.
    child<QPushButton>("Command1")->click();   // cancelled

    QFile notAPicture(folder.filePath(QStringLiteral("faux.bmp")));
    ASSERT_TRUE(notAPicture.open(QIODevice::WriteOnly));
    // Text in a .bmp file, which no image reader accepts, so it is turned down in silence.
    notAPicture.write("pas une image");
    notAPicture.close();
    dialogs.fileAnswers.push_back(notAPicture.fileName());
    child<QPushButton>("Command1")->click();

    EXPECT_EQ(dialogs.fileRequests.size(), 2);
    EXPECT_TRUE(dialogs.messages.isEmpty());
    // The path keeps its initial value, the Label5 caption, and the sheet stays unchanged.
    EXPECT_EQ(sheet->value(163), QStringLiteral("Label5"));
    EXPECT_FALSE(sheet->FicheChange);

    // A sheet read from a file whose picture is gone, or that never had one.
    sheet->ChargerImageFiche();
    fdpForm1 gone(Fonts);
    gone.setValue(163, folder.filePath(QStringLiteral("parti.bmp")));
    gone.ChargerImageFiche();
    EXPECT_TRUE(label("Image1")->pixmap().isNull());
    EXPECT_EQ(shownSize(), box);
    EXPECT_TRUE(gone.findChild<QLabel *>(QStringLiteral("Image1"))->pixmap().isNull());
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

// The layout: a fixed form, frames inside their tabs, boxes inside their frames, labels that
// fit their room without running into a box.
TEST_F(SheetWindow, FormIsFixedAndEveryControlStaysInItsPlace)
{
    // The size is given in twips and converted; a minimum equal to the maximum keeps the form from
    // being resized.
    EXPECT_EQ(sheet->size(), Twips::size(8304, 6948));
    EXPECT_EQ(sheet->minimumSize(), sheet->maximumSize());

    auto *tabs = child<QTabWidget>("SSTab1");
    ASSERT_EQ(tabs->count(), 5);
    const char *captions[] = {"Données perso", "Caractère", "Physique", "Compétences", "Possessions/Ecuyer"};
    for (int t = 0; t < 5; ++t)
        EXPECT_EQ(tabs->tabText(t), QString::fromUtf8(captions[t]));
    sheet->show();   // lets the tab control lay out its pages

    int labels = 0;
    for (int t = 0; t < tabs->count(); ++t) {
        QWidget *page = tabs->widget(t);
        tabs->setCurrentIndex(t);   // a page is laid out when it is shown
        // The direct children of a page are its frames, and each must lie inside the page.
        for (QWidget *frame : page->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (frame->isHidden())   // Label5, Picture1
                continue;
            EXPECT_TRUE(page->rect().contains(frame->geometry())) << frame->objectName().toStdString();
            const QList<QWidget *> parts = frame->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
            for (QWidget *part : parts) {
                const std::string name = part->objectName().toStdString();
                EXPECT_TRUE(frame->rect().contains(part->geometry())) << name;
                auto *text = qobject_cast<QLabel *>(part);
                // Picture labels and Image1 are skipped, so only text labels are measured and
                // counted.
                if (!text || !text->pixmap().isNull() || part->objectName() == QLatin1String("Image1"))
                    continue;
                ++labels;
                // The caption drawn in the label's own font must fit its contents width.
                EXPECT_LE(text->fontMetrics().horizontalAdvance(text->text()), text->contentsRect().width())
                    << name << " '" << text->text().toStdString() << "'";
                // Every line edit in the same frame is checked against this label.
                for (QWidget *other : parts) {
                    if (qobject_cast<QLineEdit *>(other)) {
                        EXPECT_FALSE(part->geometry().intersects(other->geometry()))
                            << name << " runs into " << other->objectName().toStdString();
                    }
                }
            }
        }
    }
    EXPECT_EQ(labels, 115);   // every label of the five tabs was looked at
}

TEST_F(SheetWindow, BoxesSitOnTheirTabsFrameAndRow)
{
    struct Case {
        const char *box;
        int tab;
        const char *frameCaption;
        QRect twips;   // in the frame
    };
    const Case cases[] = {
        {"Text2", 0, "Joueur", {120, 240, 4452, 288}},
        {"Text3(5)", 0, "Données Personnelles", {1320, 2040, 492, 288}},
        {"Text3(9)", 0, "Données Personnelles", {1320, 3480, 492, 288}},
        {"Text13", 0, "Gloire", {720, 240, 1332, 492}},
        {"Text7(12)", 1, "Traits de Personnanlité", {2040, 4560, 372, 288}},
        {"Text5", 1, "Traits de Personnanlité", {1320, 5280, 2412, 288}},
        {"Text20(8)", 1, "Passions", {3240, 3240, 372, 288}},
        {"Text14(10)", 2, "Caractéristiques", {1800, 3480, 492, 288}},
        {"Text28", 2, "Points de vie actuels", {1080, 240, 1572, 492}},
        {"Text33(28)", 3, "Compétences générales", {4440, 4920, 372, 288}},
        {"Text51", 3, "Compétences générales", {2880, 960, 1452, 288}},
        {"Text79", 3, "Compétences d'armes", {120, 3480, 2052, 288}},
        {"Text104", 4, "Ecuyer", {3840, 1680, 372, 288}},
        {"Text105(16)", 4, "Chevaux", {360, 4560, 1932, 288}},
    };
    auto *tabs = child<QTabWidget>("SSTab1");
    for (const Case &c : cases) {
        QLineEdit *edit = box(c.box);
        auto *frame = qobject_cast<QGroupBox *>(edit->parentWidget());
        ASSERT_NE(frame, nullptr) << c.box;
        EXPECT_EQ(frame->title(), QString::fromUtf8(c.frameCaption)) << c.box;
        EXPECT_EQ(frame->parentWidget(), tabs->widget(c.tab)) << c.box;
        const QRect &t = c.twips;
        // Twips::rect converts the expected twips to pixels relative to the frame, which is the
        // box's parent.
        EXPECT_EQ(edit->geometry(), Twips::rect(t.x(), t.y(), t.width(), t.height())) << c.box;
    }
    for (const char *large : {"Text13", "Text28"}) {
        // The two large boxes use 13.8 point centred text; the two small labels below use 6.6
        // point.
        EXPECT_DOUBLE_EQ(box(large)->font().pointSizeF(), 13.8) << large;
        EXPECT_EQ(box(large)->alignment(), Qt::AlignCenter) << large;
    }
    for (const char *small : {"Label_Text33(5)", "Label_Text33(6)"})
        EXPECT_DOUBLE_EQ(label(small)->font().pointSizeF(), 6.6) << small;
}
