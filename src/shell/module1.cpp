#include "shell/module1.h"

#include "platform/appfolder.h"
#include "platform/singleinstance.h"
#include "platform/ui/dialogs.h"
#include "shell/mainwindow.h"
#include "shell/splashwindow.h"

#include <QCollator>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFontDatabase>
#include <QPixmap>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace Module1 {

void Attendre(int milliseconds)
{
    QElapsedTimer elapsed;
    elapsed.start();
    QEventLoop loop;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    // A timer may fire a little early: wait again for what is left.
    for (qint64 left = milliseconds; left > 0; left = milliseconds - elapsed.elapsed()) {
        timer.start(static_cast<int>(left));
        loop.exec();
    }
}

void RemplirTailles(QComboBox *sizes)
{
    for (int size = 6; size <= 72; size += 2)
        sizes->addItem(QString::number(size));
    sizes->setEditText(QStringLiteral("10"));
}

void RemplirPolices(QComboBox *names)
{
    names->clear();
    QStringList families = QFontDatabase::families();
    families.removeDuplicates();
    // The list keeps itself in alphabetical order, case aside.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(families.begin(), families.end(), collator);
    names->addItems(families);
    names->setEditText(QStringLiteral("Arial"));
}

namespace {

// Lets the splash reach the screen: the events that map it and ask for its first paint are
// processed, and the paint is done. Bounded, for a display that never exposes the window.
void showFirst(QWidget &window)
{
    window.show();
    QTimer bound;
    bound.setSingleShot(true);
    bound.start(500);
    while (window.windowHandle() && !window.windowHandle()->isExposed() && bound.isActive())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    window.repaint();
    QCoreApplication::processEvents();
}

}  // namespace

frmMain *Demarrer(const StartOptions &options)
{
    // A second copy says so and ends before anything else shows. A lock that cannot be made
    // tells nothing of other copies: the program starts, and its status bar says it.
    SingleInstance instance;
    if (instance.acquire() == SingleInstance::Outcome::AnotherRuns) {
        dialogs().inform(nullptr, QStringLiteral("Le Torvale est déjà en cours d'exécution"));
        return nullptr;
    }
    // An installed program fills the user's data folder at its first start. What cannot be
    // copied is said; the program runs all the same (the tools say which file they miss).
    const QString problem = AppFolder::prepare();
    if (!problem.isEmpty())
        dialogs().inform(nullptr, problem, {}, Dialogs::Icon::Warning);

    // The splash first; the main window is built, its font lists filled and its placement read
    // while the splash is up, and the splash stays its whole time from the moment it showed.
    frmSplash splash;
    QElapsedTimer shown;
    showFirst(splash);
    shown.start();

    auto *main = new frmMain;
    main->setAttribute(Qt::WA_DeleteOnClose);
    main->load(std::move(instance));
    splash.Load(*main);
    // The main window drawn once off screen while the splash is up, when it has time left to
    // stay: its fonts, glyphs, layouts and the style's pictures are then ready, and its first
    // frame after the wait is quick.
    if (shown.elapsed() < options.splashMilliseconds) {
        QPixmap rehearsal(main->size() * main->devicePixelRatioF());
        rehearsal.setDevicePixelRatio(main->devicePixelRatioF());
        main->render(&rehearsal);
    }
    QCoreApplication::processEvents();

    options.wait(int(std::max<qint64>(0, options.splashMilliseconds - shown.elapsed())));
    splash.close();
    main->show();
    return main;
}

}  // namespace Module1
