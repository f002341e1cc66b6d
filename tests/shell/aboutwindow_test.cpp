// The about box, the options dialog and the help command, alone and from the main window.

#include "shell/aboutwindow.h"
#include "shell/optionswindow.h"
#include "support/fakedialogs.h"
#include "support/startmain.h"

#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

TEST(AboutBox, ShowsTheProgramAndOpensItsWebSite)
{
    // Message boxes raised by the about box land in dialogs.messages instead of on screen, so the
    // no-browser case below can be checked.
    FakeDialogs dialogs;
    frmAbout about;
    about.show();
    EXPECT_EQ(about.windowTitle(), "À propos de Torvale");
    EXPECT_EQ(about.findChild<QLabel *>("Label1")->text(), "LE TORVALE");
    EXPECT_EQ(about.findChild<QLabel *>("Label4")->text(), "Version 0.2 (20/12/2001)");
    EXPECT_EQ(about.findChild<QLabel *>("Label7")->text(), "Site officiel :");
    QLabel *link = about.findChild<QLabel *>("Label6");
    ASSERT_TRUE(link);
    EXPECT_TRUE(link->font().underline());
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);

    QList<QUrl> opened;
    // Swapping Explorer for a lambda means no browser is started; the click must hand over exactly
    // one URL, built from the label's own text.
    about.Explorer = [&](const QUrl &address) {
        opened << address;
        return true;
    };
    QTest::mouseClick(link, Qt::LeftButton);
    EXPECT_EQ(opened, QList<QUrl>{QUrl(link->text())});
    EXPECT_TRUE(dialogs.messages.isEmpty());

    // No browser: the failure is told, with its description as the title, and the box stays.
    about.Explorer = [](const QUrl &) { return false; };
    QTest::mouseClick(link, Qt::LeftButton);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].text, "Erreur lors de l'affichage du fichier");
    EXPECT_TRUE(dialogs.messages[0].title.contains(link->text()));
    EXPECT_EQ(dialogs.messages[0].buttons, Dialogs::Buttons::Ok);
    EXPECT_TRUE(about.isVisible());

    // The OK button hides the box, so isVisible turns false.
    about.findChild<QPushButton *>("cmdOK")->click();
    EXPECT_FALSE(about.isVisible());
}

TEST(OptionsDialog, OkAndAnnulerCloseItAppliquerDoesNothing)
{
    // Each button paired with whether clicking it should hide the dialog; Appliquer is expected to
    // leave it shown.
    const struct {
        const char *button;
        bool closes;
    } cases[] = {{"cmdOK", true}, {"cmdCancel", true}, {"cmdApply", false}};
    for (const auto &c : cases) {
        // A fresh dialog each round, since the first two buttons hide the one they act on.
        frmOptions options;
        options.show();
        EXPECT_EQ(options.windowTitle(), "Options");
        options.findChild<QPushButton *>(c.button)->click();
        EXPECT_EQ(options.isVisible(), !c.closes) << c.button;
    }

    frmOptions options;
    options.show();
    // Each hidden page's frame is numbered one above the page, so picOptions(1) holds "Exemple 2"
    // and picOptions(3) holds "Exemple 4".
    for (int i = 1; i <= 3; ++i) {
        auto *page = options.findChild<QWidget *>(QStringLiteral("picOptions(%1)").arg(i));
        ASSERT_TRUE(page);
        EXPECT_LT(page->geometry().right(), 0);   // out of sight
        auto *frame = page->findChild<QGroupBox *>();
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->title(), QStringLiteral("Exemple %1").arg(i + 1));
    }
    // Ctrl+Tab must move between pages, if at all, without closing the dialog.
    QTest::keyClick(&options, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_TRUE(options.isVisible());
}

TEST(HelpCommands, MenuAndToolbarOpenTheirWindowsAndTheNoHelpMessage)
{
    FakeDialogs dialogs;
    auto main = startMain();
    ASSERT_TRUE(main);
    // Finds the action by object name anywhere under the main window and fires it, as a menu click
    // would.
    const auto trigger = [&](const char *name) { main->findChild<QAction *>(name)->trigger(); };

    // The toolbar's Aide opens the same about box as the menu, which is why its title appears
    // twice in the expected list.
    main->findChild<QToolBar *>("tbToolBar")->findChild<QAction *>("Aide")->trigger();
    trigger("mnuHelpAbout");
    trigger("mnuViewOptions");
    trigger("database");
    EXPECT_EQ(dialogs.modalTitles,
              QStringList({"À propos de Torvale", "À propos de Torvale", "Options", "Base de donnée"}));
    EXPECT_TRUE(dialogs.messages.isEmpty());

    // With no help file there is only a message box, and no new modal window is added to
    // modalTitles.
    trigger("mnuHelpSearchForHelpOn");
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].text,
              "Aucune Aide n'est associée à ce projet.\r\nImpossible d'afficher le sommaire de l'Aide.");
    EXPECT_EQ(dialogs.messages[0].title, " Le Torvale");
    EXPECT_EQ(dialogs.messages[0].icon, Dialogs::Icon::Information);
    EXPECT_EQ(dialogs.messages[0].buttons, Dialogs::Buttons::Ok);
    EXPECT_EQ(dialogs.modalTitles.size(), 4);
}
