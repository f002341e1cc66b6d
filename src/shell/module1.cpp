#include "shell/module1.h"

#include "platform/appfolder.h"
#include "platform/ui/dialogs.h"
#include "shell/mainwindow.h"
#include "shell/splashwindow.h"

#include <QCollator>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFontDatabase>
#include <QTimer>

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

frmMain *Demarrer(const StartOptions &options)
{
    auto *main = new frmMain;
    main->setAttribute(Qt::WA_DeleteOnClose);
    if (!main->load()) {
        delete main;
        return nullptr;
    }
    // An installed program fills the user's data folder at its first start. What cannot be
    // copied is said; the program runs all the same (the tools say which file they miss).
    const QString problem = AppFolder::prepare();
    if (!problem.isEmpty())
        dialogs().inform(nullptr, problem, {}, Dialogs::Icon::Warning);

    frmSplash splash;
    splash.Load(*main);
    splash.show();
    splash.repaint();
    options.wait(options.splashMilliseconds);
    splash.close();
    main->show();
    return main;
}

}  // namespace Module1
