// Every reader a user can point at a file, given a folder, an unreadable file, binary garbage,
// an empty file, a sparse file of 4 GiB, a link to /dev/zero and a named pipe: each ends with a clear outcome
// (a French message, or the empty or partial document the program makes of a bad file), in
// bounded memory, and never writes over what it could not read.

#include "platform/appfolder.h"
#include "platform/picturefile.h"
#include "scenario/scenariowindow.h"
#include "sheet/fdpfile.h"
#include "sheet/impression.h"
#include "sheet/sheetwindow.h"
#include "support/fakedialogs.h"
#include "support/hostilefile.h"
#include "support/startmain.h"
#include "tools/database/database.h"
#include "tools/database/databasewindow.h"
#include "tools/encounters/encounters.h"
#include "tools/encounters/encounterswindow.h"
#include "tools/winter/eventswindow.h"
#include "tools/winter/winter.h"

#include <QAction>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

// Reading any of these may take some memory, never the size of the file.
constexpr qint64 MemoryBound = 512ll * 1024 * 1024;

constexpr Hostile Everything[] = {Hostile::Folder, Hostile::Unreadable, Hostile::Garbage, Hostile::Empty,
                                  Hostile::Sparse, Hostile::Device,     Hostile::Pipe};

// What cannot be made on this machine is passed over, then said by skipping the test.
QString unavailable(Hostile h, const HostileFile &file)
{
    return QStringLiteral("cannot make %1 here: %2").arg(QLatin1String(describe(h)), file.unavailable());
}

void expectBoundedMemory(const PeakMemory &peak)
{
    if (peak.growth() >= 0) {
        EXPECT_LT(peak.growth(), MemoryBound) << "the reader took " << peak.growth() / (1024 * 1024) << " MiB";
    }
}

class HostileFiles : public ::testing::Test {
protected:
    void trigger(const char *name) { main->findChild<QAction *>(QString::fromLatin1(name))->trigger(); }
    QString lastMessage() const { return dialogs.messages.isEmpty() ? QString() : dialogs.messages.last().text; }
    // Text and caption of the last message, for a box that puts the reason in its caption.
    QString lastMessageAndTitle() const
    {
        return dialogs.messages.isEmpty() ? QString()
                                          : dialogs.messages.last().text + u'|' + dialogs.messages.last().title;
    }

    FakeDialogs dialogs;
    QTemporaryDir folder;
    std::unique_ptr<frmMain> main;
};

}  // namespace

// "Ouvrir" › "Fiche de Perso": a sheet that cannot be read opens as a new sheet would, silently;
// what reads as lines fills the boxes in order.
TEST_F(HostileFiles, SheetOpensEmptyOrPartialInBoundedMemory)
{
    main = startMain();
    ASSERT_TRUE(main);
    const FicheDePerso::Record fresh = main->NouvelleFiche()->record();
    QStringList cannotMake;
    for (Hostile h : Everything) {
        SCOPED_TRACE(describe(h));
        const QString path = folder.filePath(QStringLiteral("hostile.fdp"));
        HostileFile file(h, path);
        if (!file.unavailable().isEmpty()) {
            cannotMake << unavailable(h, file);
            continue;
        }
        dialogs.messages.clear();
        dialogs.fileAnswers = {path};
        PeakMemory peak;
        trigger("mnuOpenFiche");
        expectBoundedMemory(peak);
        file.allowAccess();
        auto *sheet = qobject_cast<fdpForm1 *>(main->activeDocument());
        ASSERT_NE(sheet, nullptr);
        // Not a whole sheet: it opens untitled, and says so, so that no save replaces the file.
        EXPECT_TRUE(sheet->isUntitled()) << sheet->windowTitle().toStdString();
        ASSERT_EQ(dialogs.messages.size(), 1);
        EXPECT_TRUE(dialogs.messages[0].text.contains("n'a pas pu être lu en entier"));
        if (h == Hostile::Garbage) {
            EXPECT_FALSE(sheet->record() == fresh);   // its first lines fill the first boxes
        } else {
            EXPECT_TRUE(sheet->record() == fresh);
            EXPECT_FALSE(sheet->isModified());
        }
        EXPECT_TRUE(file.intact());
    }
    if (!cannotMake.isEmpty())
        GTEST_SKIP() << cannotMake.join(QStringLiteral("; ")).toStdString();
}

// The sheet reader itself tells why it read nothing.
TEST(HostileSheetFile, TheReaderGivesItsReason)
{
    QTemporaryDir folder;
    const struct {
        Hostile what;
        const char *reason;   // a part of the reason, empty for a file that reads
    } cases[] = {
        {Hostile::Folder, "est un dossier"},
        {Hostile::Unreadable, "ermission"},
        {Hostile::Device, "n'est pas un fichier ordinaire"},
        {Hostile::Pipe, "n'est pas un fichier ordinaire"},
        {Hostile::Empty, ""},
        {Hostile::Sparse, ""},
    };
    QStringList cannotMake;
    for (const auto &c : cases) {
        SCOPED_TRACE(describe(c.what));
        const QString path = folder.filePath(QStringLiteral("x.fdp"));
        HostileFile file(c.what, path);
        if (!file.unavailable().isEmpty()) {
            cannotMake << unavailable(c.what, file);
            continue;
        }
        PeakMemory peak;
        const FdpFile::ReadResult read = FdpFile::read(path);
        expectBoundedMemory(peak);
        EXPECT_TRUE(read.error.contains(QString::fromUtf8(c.reason))) << read.error.toStdString();
        EXPECT_EQ(read.error.isEmpty(), *c.reason == 0);
        EXPECT_TRUE(read.lines.isEmpty());
    }
    if (!cannotMake.isEmpty())
        GTEST_SKIP() << cannotMake.join(QStringLiteral("; ")).toStdString();
}

// "Ouvrir" of a scenario: what cannot be read is said, with the reason, and the text stays.
TEST_F(HostileFiles, ScenarioSaysWhyAndKeepsItsText)
{
    main = startMain();
    ASSERT_TRUE(main);
    frmDocument *scenario = main->NouveauScenario();
    const struct {
        Hostile what;
        const char *reason;   // a part of the message; empty when the file opens
    } cases[] = {
        {Hostile::Folder, "est un dossier, pas un fichier"},
        {Hostile::Unreadable, "ermission"},
        {Hostile::Garbage, ""},
        {Hostile::Empty, ""},
        {Hostile::Sparse, "fait 4,0 Go"},
        {Hostile::Device, "n'est pas un fichier ordinaire"},
        {Hostile::Pipe, "n'est pas un fichier ordinaire"},
    };
    QStringList cannotMake;
    for (const auto &c : cases) {
        SCOPED_TRACE(describe(c.what));
        scenario->rtfText->setPlainText(QStringLiteral("Avant"));
        scenario->setWindowTitle(QStringLiteral("Scénario 1"));
        const QString path = folder.filePath(QStringLiteral("hostile.rtf"));
        HostileFile file(c.what, path);
        if (!file.unavailable().isEmpty()) {
            cannotMake << unavailable(c.what, file);
            continue;
        }
        dialogs.messages.clear();
        dialogs.fileAnswers = {path};
        // "Avant" is a change: the question before opening is answered « Non ».
        dialogs.modalActions = {[](QDialog &box) { box.findChild<QPushButton *>("cmdNo")->click(); }};
        PeakMemory peak;
        trigger("mnuOpenScenario");
        expectBoundedMemory(peak);
        file.allowAccess();
        EXPECT_EQ(main->activeDocument(), scenario);
        if (*c.reason) {
            ASSERT_EQ(dialogs.messages.size(), 1);
            EXPECT_TRUE(lastMessage().startsWith(QStringLiteral("Le fichier « ") + QDir::toNativeSeparators(path)
                                                 + QStringLiteral(" » n'a pas pu être ouvert.")));
            EXPECT_TRUE(lastMessage().contains(QString::fromUtf8(c.reason))) << lastMessage().toStdString();
            EXPECT_EQ(scenario->rtfText->toPlainText(), "Avant");
            EXPECT_EQ(scenario->windowTitle(), "Scénario 1");
        } else {
            EXPECT_TRUE(dialogs.messages.isEmpty()) << lastMessage().toStdString();
            EXPECT_EQ(scenario->windowTitle(), path);
            if (c.what == Hostile::Empty)
                EXPECT_EQ(scenario->rtfText->toPlainText(), "");
            else
                EXPECT_GT(scenario->rtfText->toPlainText().size(), 1000);
        }
        EXPECT_TRUE(file.intact());
    }
    if (!cannotMake.isEmpty())
        GTEST_SKIP() << cannotMake.join(QStringLiteral("; ")).toStdString();
}

// The encounter list: what cannot be read is said when the window opens, and no command of the
// window writes over it.
TEST_F(HostileFiles, EncounterListSaysWhyAndIsNeverWrittenOver)
{
    const struct {
        Hostile what;
        const char *reason;   // a part of the message; empty when the list loads
    } cases[] = {
        {Hostile::Folder, "est un dossier"},
        {Hostile::Unreadable, "ermission"},
        {Hostile::Garbage, ""},
        {Hostile::Empty, ""},
        {Hostile::Sparse, "« rencontres.korv » fait 4,0 Go"},
        {Hostile::Device, "n'est pas un fichier ordinaire"},
        {Hostile::Pipe, "n'est pas un fichier ordinaire"},
    };
    QStringList cannotMake;
    for (const auto &c : cases) {
        SCOPED_TRACE(describe(c.what));
        HostileFile file(c.what, Encounters::listPath());
        if (!file.unavailable().isEmpty()) {
            cannotMake << unavailable(c.what, file);
            continue;
        }
        dialogs.messages.clear();
        std::unique_ptr<rencontre> window;
        {
            PeakMemory peak;
            window = std::make_unique<rencontre>();
            expectBoundedMemory(peak);
        }
        file.allowAccess();
        window->show();
        if (!*c.reason) {
            EXPECT_TRUE(dialogs.messages.isEmpty()) << lastMessageAndTitle().toStdString();
            continue;
        }
        ASSERT_EQ(dialogs.messages.size(), 1);
        EXPECT_EQ(dialogs.messages[0].title, "Erreur lors de l'ouverture");
        EXPECT_TRUE(dialogs.messages[0].text.startsWith("La liste des rencontres")) << lastMessage().toStdString();
        EXPECT_TRUE(dialogs.messages[0].text.contains(QString::fromUtf8(c.reason))) << lastMessage().toStdString();
        EXPECT_EQ(window->knownList()->count(), 0);

        // "Ajouter": the entry is refused with the reason, and the file stays.
        dialogs.inputAnswers = {QStringLiteral("Un ours")};
        window->findChild<QPushButton *>(QStringLiteral("Command6"))->click();
        EXPECT_EQ(window->knownList()->count(), 0);
        EXPECT_TRUE(lastMessage().startsWith("Impossible d'enregistrer")) << lastMessage().toStdString();
        EXPECT_TRUE(lastMessage().contains(QString::fromUtf8(c.reason))) << lastMessage().toStdString();
        EXPECT_TRUE(file.intact());
    }
    // A missing file is no fault to keep: the first entry makes it.
    auto window = std::make_unique<rencontre>();
    dialogs.inputAnswers = {QStringLiteral("Un ours")};
    window->findChild<QPushButton *>(QStringLiteral("Command6"))->click();
    EXPECT_EQ(readBytes(Encounters::listPath()), "Un ours\r\n");
    if (!cannotMake.isEmpty())
        GTEST_SKIP() << cannotMake.join(QStringLiteral("; ")).toStdString();
}

// The winter events: lists that could not be read are empty in the editor and never written over
// the file.
TEST_F(HostileFiles, WinterEventsAreNeverWrittenOverWhatCouldNotBeRead)
{
    const struct {
        Hostile what;
        bool reads;
    } cases[] = {
        {Hostile::Folder, false}, {Hostile::Unreadable, false}, {Hostile::Garbage, true},
        {Hostile::Empty, true},   {Hostile::Sparse, false},     {Hostile::Device, false},
        {Hostile::Pipe, false},
    };
    QStringList cannotMake;
    for (const auto &c : cases) {
        SCOPED_TRACE(describe(c.what));
        HostileFile file(c.what, Winter::eventsPath());
        if (!file.unavailable().isEmpty()) {
            cannotMake << unavailable(c.what, file);
            continue;
        }
        dialogs.messages.clear();
        std::unique_ptr<frmHiverEvenmt> editor;
        {
            PeakMemory peak;
            editor = std::make_unique<frmHiverEvenmt>();
            expectBoundedMemory(peak);
        }
        file.allowAccess();
        editor->show();
        QCoreApplication::processEvents();
        if (!c.reads) {
            EXPECT_EQ(editor->findChild<QListView *>(QStringLiteral("List6"))->model()->rowCount(), 0);
            // The empty lists are said, with the reason, once the window stands.
            ASSERT_EQ(dialogs.messages.size(), 1);
            EXPECT_TRUE(lastMessage().startsWith(QStringLiteral("Le fichier des événements « ")))
                << lastMessage().toStdString();
            EXPECT_TRUE(lastMessage().contains(QStringLiteral("n'a pas pu être lu"))) << lastMessage().toStdString();
            dialogs.messages.clear();
        } else {
            EXPECT_TRUE(dialogs.messages.isEmpty()) << lastMessage().toStdString();
        }

        dialogs.inputAnswers = {QStringLiteral("Un hiver rude")};
        editor->findChild<QPushButton *>(QStringLiteral("Command11"))->click();   // Ajouter, wife's tab
        editor->findChild<QPushButton *>(QStringLiteral("Command1"))->click();    // OK
        if (c.reads) {
            EXPECT_TRUE(dialogs.messages.isEmpty()) << lastMessage().toStdString();
            EXPECT_FALSE(editor->isVisible());
            EXPECT_TRUE(readBytes(Winter::eventsPath()).contains("Un hiver rude"));
        } else {
            ASSERT_EQ(dialogs.messages.size(), 1);
            EXPECT_TRUE(lastMessage().startsWith(QStringLiteral("Impossible d'enregistrer la liste des événements")));
            EXPECT_TRUE(lastMessage().contains(QStringLiteral("n'a pas pu être lu"))) << lastMessage().toStdString();
            EXPECT_TRUE(editor->isVisible());
            EXPECT_TRUE(file.intact());
        }
        editor.reset();
        Winter::oublierEvenements();
    }
    if (!cannotMake.isEmpty())
        GTEST_SKIP() << cannotMake.join(QStringLiteral("; ")).toStdString();
}

// The database browser says what it cannot open, and leaves the file as it found it.
TEST_F(HostileFiles, DatabaseSaysWhyAndLeavesTheFile)
{
    const struct {
        Hostile what;
        const char *reason;
    } cases[] = {
        {Hostile::Folder, "est un dossier"},
        {Hostile::Unreadable, "ne peut pas être ouverte"},
        {Hostile::Garbage, "n'est pas une base de données"},
        {Hostile::Empty, "« personnage »"},   // an empty file is an empty database: no table
        {Hostile::Sparse, "n'est pas une base de données"},
        {Hostile::Device, "n'est pas un fichier ordinaire"},
        {Hostile::Pipe, "n'est pas un fichier ordinaire"},
    };
    QStringList cannotMake;
    for (const auto &c : cases) {
        SCOPED_TRACE(describe(c.what));
        HostileFile file(c.what, Database::filePath());
        if (!file.unavailable().isEmpty()) {
            cannotMake << unavailable(c.what, file);
            continue;
        }
        dialogs.messages.clear();
        {
            PeakMemory peak;
            frmBasedonnee window;
            window.show();
            QCoreApplication::processEvents();
            expectBoundedMemory(peak);
        }
        file.allowAccess();
        ASSERT_EQ(dialogs.messages.size(), 1);
        EXPECT_TRUE(lastMessage().contains(QString::fromUtf8(c.reason))) << lastMessage().toStdString();
        EXPECT_TRUE(file.intact());
    }
    if (!cannotMake.isEmpty())
        GTEST_SKIP() << cannotMake.join(QStringLiteral("; ")).toStdString();
}

// A sheet's picture and a character's portrait: whatever the path names, it is read only when it
// is a plain file of a sensible size; a pipe never keeps the program waiting.
TEST_F(HostileFiles, PicturesAreReadOnlyFromPlainFiles)
{
    main = startMain();
    ASSERT_TRUE(main);
    ASSERT_TRUE(QDir().mkpath(AppFolder::images()));
    const struct {
        Hostile what;
        const char *reason;
    } cases[] = {
        {Hostile::Folder, "est un dossier"},
        {Hostile::Unreadable, "l'accès est refusé"},
        {Hostile::Garbage, "n'est pas une image lisible"},
        {Hostile::Empty, "n'est pas une image lisible"},
        {Hostile::Sparse, "fait 4,0 Go"},
        {Hostile::Device, "n'est pas un fichier ordinaire"},
        {Hostile::Pipe, "n'est pas un fichier ordinaire"},
    };
    // A sheet that names the picture, and a portrait that leads to it.
    const QString picture = folder.filePath(QStringLiteral("blason.bmp"));
    FicheDePerso::Record record;
    record[FicheDePerso::numberOf(u"Text3(0)")] = QStringLiteral("Gauvain");
    record[FicheDePerso::PicturePathNumber] = picture;
    const QString sheetPath = folder.filePath(QStringLiteral("Gauvain.fdp"));
    ASSERT_EQ(FdpFile::write(sheetPath, record), QString());
    const QString portrait = AppFolder::images(QStringLiteral("Gauvain.bmp"));
    ASSERT_TRUE(QFile::link(picture, portrait));
    QImage blank(8, 8, QImage::Format_RGB32);
    blank.fill(Qt::white);
    ASSERT_TRUE(blank.save(AppFolder::images(QStringLiteral("blanc.bmp")), "BMP"));

    QStringList cannotMake;
    for (const auto &c : cases) {
        SCOPED_TRACE(describe(c.what));
        HostileFile file(c.what, picture);
        if (!file.unavailable().isEmpty()) {
            cannotMake << unavailable(c.what, file);
            continue;
        }
        PeakMemory peak;
        PictureFile::ReadResult read;
        EXPECT_TRUE(returnsWithoutWaiting(picture, [&] { read = PictureFile::read(picture); }));
        EXPECT_TRUE(read.image.isNull());
        EXPECT_TRUE(read.error.contains(QString::fromUtf8(c.reason))) << read.error.toStdString();
        EXPECT_TRUE(returnsWithoutWaiting(picture, [&] { EXPECT_TRUE(impression::loadPicture(picture).image.isNull()); }));

        // The sheet opens without a picture.
        dialogs.fileAnswers = {sheetPath};
        EXPECT_TRUE(returnsWithoutWaiting(picture, [&] { trigger("mnuOpenFiche"); }));
        auto *sheet = qobject_cast<fdpForm1 *>(main->activeDocument());
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Gauvain.fdp"));
        EXPECT_TRUE(sheet->findChild<QLabel *>(QStringLiteral("Image1"))->pixmap().isNull());
        sheet->close();

        // As a portrait, the blank picture is shown instead.
        QImage shown;
        EXPECT_TRUE(returnsWithoutWaiting(picture, [&] { shown = Database::loadPortrait(QStringLiteral("Gauvain")); }));
        // (While a file is unreadable, this thread acts as another user, to whom the test's own
        // folder of pictures is closed: the blank cannot be read then either.)
        if (c.what == Hostile::Unreadable)
            EXPECT_TRUE(shown.isNull());
        else
            EXPECT_EQ(shown.size(), QSize(8, 8));
        expectBoundedMemory(peak);
        file.allowAccess();
        EXPECT_TRUE(file.intact());
    }
    if (!cannotMake.isEmpty())
        GTEST_SKIP() << cannotMake.join(QStringLiteral("; ")).toStdString();
}
