// The five bytes that Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) in the files
// the program reads: they read as the control characters of the same number and are written back
// as the same bytes, through the readers and writers of sheets, lists and scenarios.

#include "platform/appfolder.h"
#include "platform/textfile.h"
#include "scenario/scenariofile.h"
#include "sheet/fdpfile.h"
#include "sheet/sheetwindow.h"
#include "support/fakedialogs.h"
#include "support/files.h"
#include "support/startmain.h"
#include "tools/encounters/encounters.h"
#include "tools/winter/winter.h"

#include <QAction>
#include <QTemporaryDir>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

const QByteArray Undefined("\x81\x8D\x8F\x90\x9D", 5);
const QString UndefinedText = QStringLiteral(u"\u0081\u008D\u008F\u0090\u009D");

// A sheet whose name and first skill hold the undefined bytes among letters.
QByteArray sheetBytes()
{
    QByteArray b = NewSheetBytes;
    return b.replace(0, 2, "Ga" + Undefined + "uvain\r\n");
}

}  // namespace

TEST(UndefinedBytes, SheetReadsThemAndTheWindowSavesThemBack)
{
    const FdpFile::ReadResult read = FdpFile::parse(sheetBytes());
    ASSERT_TRUE(read.complete());
    EXPECT_EQ(read.lines[0], QStringLiteral("Ga") + UndefinedText + QStringLiteral("uvain"));

    // Through the window: opened, changed elsewhere, saved; the name comes back byte for byte,
    // with no question about characters the file cannot hold.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Gauvain.fdp"));
    ASSERT_TRUE(writeBytes(path, sheetBytes()));
    FakeDialogs dialogs;
    auto main = startMain();
    ASSERT_TRUE(main);
    dialogs.fileAnswers = {path};
    main->findChild<QAction *>(QStringLiteral("mnuOpenFiche"))->trigger();
    auto *sheet = qobject_cast<fdpForm1 *>(main->activeDocument());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->value(1), read.lines[0]);
    main->findChild<QAction *>(QStringLiteral("mnuFileSave"))->trigger();
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.value(0).text.toStdString();
    EXPECT_EQ(readBytes(path), sheetBytes());
}

TEST(UndefinedBytes, ListsRoundTripByteForByte)
{
    const QByteArray encounters = "a" + Undefined + "\r\nb\r\n" + Undefined + "\r\n";
    const QString listPath = AppFolder::donnees(QStringLiteral("rencontres.korv"));
    ASSERT_TRUE(writeBytes(listPath, encounters));
    const Encounters::LoadResult loaded = Encounters::loadList(listPath);
    ASSERT_TRUE(loaded.error.isNull());
    EXPECT_TRUE(loaded.entries.contains(QStringLiteral("a") + UndefinedText));
    ASSERT_EQ(Encounters::saveList(listPath, loaded.entries), QString());
    const QStringList again = Encounters::loadList(listPath).entries;
    EXPECT_EQ(again, loaded.entries);
    EXPECT_EQ(readBytes(listPath).size(), encounters.size());
    for (const QString &entry : loaded.entries)
        EXPECT_TRUE(readBytes(listPath).contains(TextFile::encode(entry) + "\r\n"));

    const QByteArray events = "[femme]\r\nf" + Undefined + "\r\n[enfants]\r\n" + Undefined + "\r\n[terres]\r\n[homme]\r\n"
                              "[divers]\r\nd\x81\r\n";
    const QString eventsPath = Winter::eventsPath();
    ASSERT_TRUE(writeBytes(eventsPath, events));
    const Winter::ListesEvenements read = Winter::readEvents(eventsPath);
    EXPECT_EQ(read[Winter::Section::Femme], QStringList{QStringLiteral("f") + UndefinedText});
    ASSERT_EQ(Winter::writeEvents(eventsPath, read), QString());
    EXPECT_EQ(readBytes(eventsPath), events);
}

TEST(UndefinedBytes, PlainTextScenarioKeepsThemThroughItsRtf)
{
    QTemporaryDir folder;
    const QString text = folder.filePath(QStringLiteral("notes.txt"));
    ASSERT_TRUE(writeBytes(text, "Merlin " + Undefined + "\r\nfin"));
    QTextDocument opened;
    ASSERT_TRUE(ScenarioFile::load(text, opened).ok);
    EXPECT_EQ(opened.toPlainText(), QStringLiteral("Merlin ") + UndefinedText + QStringLiteral("\nfin"));

    const QString rtf = folder.filePath(QStringLiteral("notes.rtf"));
    ASSERT_EQ(ScenarioFile::save(rtf, opened), QString());
    QTextDocument again;
    ASSERT_TRUE(ScenarioFile::load(rtf, again).ok);
    EXPECT_EQ(again.toPlainText(), opened.toPlainText());
}
