// Every path from the user into a line-based file, with one table of hostile texts: line breaks
// of every kind, a header look-alike after a break, NUL, a very long text and characters outside
// Windows-1252. Each file reads back the lists meant (breaks turned into spaces), or the text is
// refused with a message; no other entry changes.

#include "platform/textfile.h"
#include "sheet/fdpfile.h"
#include "sheet/fichedeperso.h"
#include "sheet/sheetwindow.h"
#include "support/fakedialogs.h"
#include "tools/encounters/encounters.h"
#include "tools/encounters/encounterswindow.h"
#include "tools/winter/eventswindow.h"
#include "tools/winter/winter.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

struct HostileText {
    const char *name;
    QString text;
};

const QList<HostileText> &hostileTexts()
{
    static const QList<HostileText> texts = {
        {"CR", QStringLiteral("avant\rapres")},
        {"LF", QStringLiteral("avant\napres")},
        {"CR LF", QStringLiteral("x\r\n[divers]")},
        {"U+2028", QStringLiteral("avant") + QChar(0x2028) + QStringLiteral("apres")},
        {"U+2029", QStringLiteral("avant") + QChar(0x2029) + QStringLiteral("apres")},
        {"other breaks", QStringLiteral("a\v\fb") + QChar(0x85) + QStringLiteral("c\r\n\r\nd")},
        {"later header", QStringLiteral("x\r\n[homme]\r\n")},
        {"NUL", QStringLiteral("avant") + QChar(0) + QStringLiteral("apres")},
        {"100 000 characters", QString(100000, QLatin1Char('z'))},
        {"outside Windows-1252", QStringLiteral("Ælfred ✠ 亞瑟")},
    };
    return texts;
}

// What the file must hold for a text the program kept: one line, as the code page writes it.
QString kept(const QString &text)
{
    return TextFile::oneLine(text);
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

}  // namespace

// A sheet's box, typed into and pasted into: the saved file holds the box's one line.
TEST(HostileTexts, SheetBoxes)
{
    QTemporaryDir folder;
    for (const bool pasted : {false, true}) {
        for (const HostileText &h : hostileTexts()) {
            SCOPED_TRACE(std::string(h.name) + (pasted ? ", pasted" : ", typed"));
            if (!pasted && h.text.size() > 1000)
                continue;   // typing 100 000 keys tells nothing pasting does not
            FakeDialogs dialogs;
            dialogs.messageAnswers = {Dialogs::Answer::Yes};   // outside the code page: written as '?'
            fdpForm1 sheet{QStringList{QStringLiteral("Arial")}};
            sheet.show();
            const FicheDePerso::Record before = sheet.record();
            auto *box = sheet.findChild<QLineEdit *>(QStringLiteral("Text3(9)"));   // Foyer Actuel
            ASSERT_TRUE(box);
            box->setFocus();
            if (pasted) {
                QApplication::clipboard()->setText(h.text);
                box->paste();
                // The box (« Age ») keeps 2 characters: what does not fit is left out, never half
                // a character, and said once.
                QCoreApplication::processEvents();
                const QString whole = kept(h.text);
                QString fits = whole.left(2);
                if (fits.size() == 2 && fits[1].isHighSurrogate())
                    fits.chop(1);
                EXPECT_EQ(box->text(), fits);
                const qsizetype told = std::count_if(dialogs.messages.begin(), dialogs.messages.end(),
                                                     [](const auto &m) { return m.title == "Texte coupé"; });
                EXPECT_EQ(told, whole.size() > 2 ? 1 : 0);
            } else {
                // One key a character, with the character as its text, as a keyboard sends it
                // (QTest's keyClicks knows ASCII only).
                for (const QChar c : h.text)
                    QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
            }
            EXPECT_FALSE(TextFile::holdsLineBreak(box->text()));
            const QString path = folder.filePath(QStringLiteral("fiche.fdp"));
            ASSERT_TRUE(sheet.EcrireFiche(path));
            const FdpFile::ReadResult read = FdpFile::read(path);
            ASSERT_TRUE(read.complete());
            for (int n = 1; n < FicheDePerso::ColourNumber; ++n) {
                const QString expected = n == FicheDePerso::numberOf(u"Text3(9)")
                    ? TextFile::decode(TextFile::encode(box->text()))
                    : before[n];
                EXPECT_EQ(read.lines.at(n - 1), expected) << n;
            }
        }
    }
}

// The events editor: « Ajouter » and « Modifier » (its change dialog) on every tab, then « O K ».
TEST(HostileTexts, WinterEvents)
{
    const QByteArray sample = "[femme]\r\nf1\r\n[enfants]\r\ne1\r\n[terres]\r\nt1\r\n[homme]\r\nh1\r\n[divers]\r\nd1\r\n";
    struct Tab {
        Winter::Section section;
        const char *list, *add, *change;
    };
    const Tab tabs[] = {
        {Winter::Section::Femme, "List6", "Command11", "Command12"},
        {Winter::Section::Homme, "List7", "Command8", "Command9"},
        {Winter::Section::Enfants, "List8", "Command14", "Command15"},
        {Winter::Section::Terres, "List9", "Command5", "Command6"},
        {Winter::Section::Divers, "List10", "Command2", "Command3"},
    };
    for (const Tab &tab : tabs) {
        for (const bool changing : {false, true}) {
            for (const HostileText &h : hostileTexts()) {
                SCOPED_TRACE(std::string(h.name) + (changing ? ", Modifier" : ", Ajouter") + " on "
                             + tab.list);
                writeFile(Winter::eventsPath(), sample);
                const Winter::ListesEvenements before = Winter::readEvents(Winter::eventsPath());
                FakeDialogs dialogs;
                frmHiverEvenmt editor;
                editor.show();
                QString boxHeld;   // what the change dialog's box held: a line box keeps 32 767 characters
                if (changing) {
                    auto *list = editor.findChild<QListView *>(QString::fromLatin1(tab.list));
                    list->setCurrentIndex(list->model()->index(0, 0));
                    dialogs.modalActions = {[&](QDialog &change) {
                        auto *box = change.findChild<QLineEdit *>(QStringLiteral("Text1"));
                        box->selectAll();
                        QApplication::clipboard()->setText(h.text);
                        box->paste();
                        boxHeld = box->text();
                        EXPECT_EQ(boxHeld, kept(h.text).left(box->maxLength()));
                        change.findChild<QPushButton *>(QStringLiteral("Command2"))->click();   // O K
                    }};
                    editor.findChild<QPushButton *>(QString::fromLatin1(tab.change))->click();
                } else {
                    dialogs.inputAnswers = {h.text};
                    editor.findChild<QPushButton *>(QString::fromLatin1(tab.add))->click();
                }
                const bool refused = !dialogs.messages.isEmpty();
                editor.findChild<QPushButton *>(QStringLiteral("Command1"))->click();   // O K: saved
                ASSERT_EQ(dialogs.messages.size(), refused ? 1 : 0) << dialogs.messages.last().text.toStdString();

                Winter::ListesEvenements expected = before;
                if (!refused) {
                    if (changing)
                        expected[tab.section][0] = boxHeld;
                    else
                        expected[tab.section] << kept(h.text);
                } else {
                    // Only a text the file cannot hold is refused.
                    EXPECT_FALSE(TextFile::fitsCodePage(h.text)) << dialogs.messages.first().text.toStdString();
                }
                EXPECT_EQ(Winter::readEvents(Winter::eventsPath()), expected);
            }
        }
    }
}

// The encounter list: « Ajouter » and « Modifier », each saved at once.
TEST(HostileTexts, EncounterList)
{
    for (const bool changing : {false, true}) {
        for (const HostileText &h : hostileTexts()) {
            SCOPED_TRACE(std::string(h.name) + (changing ? ", Modifier" : ", Ajouter"));
            writeFile(Encounters::listPath(), "Brigands\r\nDragon\r\nOgre\r\n");
            FakeDialogs dialogs;
            rencontre window;
            window.show();
            QStringList expected = {QStringLiteral("Brigands"), QStringLiteral("Dragon"), QStringLiteral("Ogre")};
            dialogs.inputAnswers = {h.text};
            if (changing) {
                QAbstractItemModel *model = window.findChild<QListView *>(QStringLiteral("données"))->model();
                ASSERT_TRUE(model->setData(model->index(1, 0), Qt::Checked, Qt::CheckStateRole));
                window.findChild<QPushButton *>(QStringLiteral("Command7"))->click();
            } else {
                window.findChild<QPushButton *>(QStringLiteral("Command6"))->click();
            }
            const bool refused = !dialogs.messages.isEmpty();
            if (refused) {
                EXPECT_FALSE(TextFile::fitsCodePage(h.text)) << dialogs.messages.first().text.toStdString();
            } else if (changing) {
                expected[1] = kept(h.text);
            } else {
                expected << kept(h.text);
            }
            Encounters::LoadResult read = Encounters::loadList(Encounters::listPath());
            ASSERT_TRUE(read.error.isEmpty());
            std::sort(expected.begin(), expected.end());
            std::sort(read.entries.begin(), read.entries.end());
            EXPECT_EQ(read.entries, expected);
        }
    }
}

// The writers themselves refuse a text that still holds a break, whoever hands it to them.
TEST(HostileTexts, WritersRefuseALineBreak)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("liste.korv"));
    writeFile(path, "avant\r\n");
    for (const QChar breakChar : {QChar(u'\r'), QChar(u'\n'), QChar(0x2028), QChar(0x0B), QChar(0x85)}) {
        const QString line = QStringLiteral("a") + breakChar + QStringLiteral("b");
        const QString reason = TextFile::writeLines(path, {QStringLiteral("bon"), line});
        EXPECT_TRUE(reason.contains(QStringLiteral("saut de ligne"))) << reason.toStdString();
        Winter::ListesEvenements events;
        events[Winter::Section::Divers] << line;
        EXPECT_TRUE(Winter::writeEvents(path, events).contains(QStringLiteral("saut de ligne")));
        FicheDePerso::Record record;
        record[2] = line;
        EXPECT_TRUE(FdpFile::write(path, record).contains(QStringLiteral("saut de ligne")));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), "avant\r\n");   // nothing was written
    }
}

// A sheet's box pasted into, copied against a crash and brought back: the box holds again
// exactly what it held, characters outside Windows-1252 included (the copy is not the .fdp file).
TEST(HostileTexts, SheetCrashCopy)
{
    QTemporaryDir folder;
    for (const HostileText &h : hostileTexts()) {
        SCOPED_TRACE(h.name);
        fdpForm1 sheet{QStringList{QStringLiteral("Arial")}};
        auto *box = sheet.findChild<QLineEdit *>(QStringLiteral("Text3(9)"));
        ASSERT_TRUE(box);
        box->setFocus();
        QApplication::clipboard()->setText(h.text);
        box->paste();
        const std::unique_ptr<DocumentWindow::RecoveryCopy> copy = sheet.startRecoveryCopy();
        ASSERT_TRUE(copy->step(0));
        const QString path = folder.filePath(QStringLiteral("copie.fiche"));
        writeFile(path, copy->take());

        fdpForm1 back{QStringList{QStringLiteral("Arial")}};
        ASSERT_EQ(back.restoreRecovery(path, {}), QString());
        EXPECT_EQ(back.record(), sheet.record());
        EXPECT_TRUE(back.isModified());
    }
}
