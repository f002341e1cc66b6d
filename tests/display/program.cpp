/*
 * Builds the sandbox the display suite runs in and keeps the one program instance it tests.
 * prepare() copies the shipped data into a temporary folder, points AppFolder, the single-instance
 * lock and the settings file there, writes the suite's documents and makes their folder the
 * working folder. main() starts the program once, watching for the splash from a timer, and caches
 * the outcome, a failed start included. current() and splashSeen() only read that cached state.
 * tidy() brings the program back to its main window alone between tests. Each piece of state is a
 * function-local static, built on its first use.
 */
#include "display/program.h"

#include "display/driver.h"
#include "platform/appfolder.h"
#include "platform/settings.h"
#include "platform/singleinstance.h"
#include "scenario/scenariowindow.h"
#include "shell/application.h"
#include "shell/mainwindow.h"
#include "sheet/sheetwindow.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

namespace Program {

namespace {

// Holds the temporary folder for the whole run. QTemporaryDir removes its folder when destroyed,
// so the folder lasts until this static is destroyed at exit, or until prepare() replaces it.
std::unique_ptr<QTemporaryDir> &work()
{
    static std::unique_ptr<QTemporaryDir> dir;
    return dir;
}

// Filled by prepare(); every path is empty until it runs.
Files &theFiles()
{
    static Files f;
    return f;
}

// A QPointer clears itself when the window is deleted, so started(), current() and main() then
// return nullptr rather than a dangling pointer.
QPointer<frmMain> &started()
{
    static QPointer<frmMain> main;
    return main;
}

// Set before the first start attempt, so a start that failed is never retried; main() keeps
// returning nullptr after it.
bool &startTried()
{
    static bool tried = false;
    return tried;
}

// Set from the poll timer in main() the first time a visible splash is found; nothing clears it.
bool &splash()
{
    static bool seen = false;
    return seen;
}

// A failed open or a short write stops the whole run with qFatal, so no test runs against a
// missing or partial file.
void write(const QString &path, const QByteArray &content)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Copies the shipped data laid beside the built executable, so that the tools have their
// lists, pictures and database, and nothing the suite does touches the build's copies.
void copyFolder(const QString &from, const QString &to)
{
    // mkpath creates every missing parent, which lets each recursive call target a nested folder
    // that does not exist yet.
    QDir().mkpath(to);
    const QDir source(from);
    // NoDotAndDotDot keeps "." and ".." out of the list; without it the recursion would descend
    // into the folder itself and its parent. Hidden files are not listed because QDir::Hidden is
    // not in the filter.
    for (const QFileInfo &entry : source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        // QFile::copy refuses to overwrite an existing file, so a copy into a folder that already
        // held the name would end the run with qFatal.
        const QString target = QDir(to).filePath(entry.fileName());
        if (entry.isDir())
            copyFolder(entry.filePath(), target);
        else if (!QFile::copy(entry.filePath(), target))
            qFatal("cannot copy %s", qPrintable(entry.filePath()));
    }
}

// A sheet: 162 texts, the picture path, the font and the ink colour, CR LF after each line.
QByteArray sheetWithLongValues()
{
    // The list starts with 162 empty entries, so every line the loader reads is present even when
    // it is blank; only a few indices are filled below.
    QList<QByteArray> lines;
    for (int i = 0; i < 162; ++i)
        lines << QByteArray();
    lines[0] = "Joueur";
    lines[1] = "Gauvain d'Orcanie, fils du roi Lot et neveu du roi Arthur";   // Text3(0)
    lines[7] = "Le roi Arthur, haut roi de Logres et suzerain de toute la Bretagne";   // Text3(6)
    // Indices 14 to 26 inclusive: thirteen lines hold "10".
    for (int i = 14; i < 27; ++i)
        lines[i] = "10";
    // These three are appended after the 162 texts, at indices 162, 163 and 164, for 165 lines in
    // all.
    lines << "Label5" << "Arial" << "0";
    QByteArray content;
    // Every line, the last included, gets CR LF, so the content ends with one.
    for (const QByteArray &line : lines)
        content += line + "\r\n";
    return content;
}

}  // namespace

void prepare()
{
    // A second call replaces the previous QTemporaryDir, whose destructor removes the earlier
    // folder and everything in it.
    work() = std::make_unique<QTemporaryDir>();
    if (!work()->isValid())
        qFatal("no temporary folder");
    const QDir dir(work()->path());
    // The program's own folder: a copy of what the build lays beside the executable.
    const QString app = dir.filePath(QStringLiteral("app"));
    copyFolder(QStringLiteral(TORVALE_APP_DIR "/donnees"), QDir(app).filePath(QStringLiteral("donnees")));
    copyFolder(QStringLiteral(TORVALE_APP_DIR "/images"), QDir(app).filePath(QStringLiteral("images")));
    QFile::copy(QStringLiteral(TORVALE_APP_DIR "/Basedonnee.sqlite"), QDir(app).filePath(QStringLiteral("Basedonnee.sqlite")));
    // From here on the program reads its data, its lock and its settings only inside the temporary
    // folder, so the user's own settings and lock are never touched.
    AppFolder::setPath(app);
    SingleInstance::setLockPath(dir.filePath(QStringLiteral("torvale.lock")));
    Settings::useFile(dir.filePath(QStringLiteral("settings.ini")));

    Files &f = theFiles();
    f.folder = dir.filePath(QStringLiteral("documents"));
    QDir().mkpath(f.folder);
    const QDir docs(f.folder);
    // The scenario whose text the start test looks for: it expects "cerf blanc" in the document
    // open after the start.
    f.commandLineScenario = docs.filePath(QStringLiteral("Ouverture.rtf"));
    write(f.commandLineScenario, "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 La chasse au cerf blanc "
                                 "commence a Camelot.\\par}");
    // The name has no dot on purpose: the open test checks that the filter "Tous les fichiers
    // (*.*)" still lists it.
    f.dotless = docs.filePath(QStringLiteral("notes de campagne"));
    write(f.dotless, "Les chevaliers partent au matin.\r\n");
    f.longSheet = docs.filePath(QStringLiteral("Gauvain.fdp"));
    write(f.longSheet, sheetWithLongValues());
    // An existing file named Existant.rtf, so Save As onto it brings up the replace question.
    f.existingScenario = docs.filePath(QStringLiteral("Existant.rtf"));
    write(f.existingScenario, "{\\rtf1\\ansi Deja la.\\par}");
    f.richScenario = docs.filePath(QStringLiteral("Chasse.rtf"));
    QFile::copy(QStringLiteral(TORVALE_FIXTURES_DIR "/rtf/lo-features.rtf"), f.richScenario);
    f.notesScenario = docs.filePath(QStringLiteral("Annoté.rtf"));
    // One header and two footnotes: the walkthrough expects the message to count "1 en-tête" and
    // "2 notes", and the text kept to read "Le tournoi commence.".
    write(f.notesScenario, "{\\rtf1\\ansi{\\header Chronique}Le tournoi{\\footnote A Camelot.} commence"
                           "{\\footnote Au printemps.}.\\par}");
    // The file dialogs open in the working folder.
    QDir::setCurrent(f.folder);
}

const Files &files()
{
    return theFiles();
}

frmMain *main()
{
    // Only the first call tries a start; later calls return the cached window, or nullptr when the
    // start failed or the window has since been deleted.
    if (startTried())
        return started();
    startTried() = true;
    // The splash shows during the start, inside its own wait: it is checked from there.
    QTimer poll;
    // Checks every 100 ms for the splash while Application::start runs; the timer fires only while
    // events are processed during that call.
    poll.setInterval(100);
    // The lambda captures poll by reference; poll lives until main() returns, after the start has
    // ended. It stops the timer on the first visible frmSplash, so the splash is checked and
    // photographed once.
    QObject::connect(&poll, &QTimer::timeout, &poll, [&poll] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QLatin1String("frmSplash") && w->isVisible()) {
                poll.stop();
                splash() = true;
                Drive::checkWindow(w, QStringLiteral("splash"));
                return;
            }
        }
    });
    poll.start();
    started() = Application::start(*qApp);
    // Stopped here as well, for the case where no splash ever showed and the lambda never stopped
    // it.
    poll.stop();
    // Settled only when a window came back; a failed start returns nullptr without waiting.
    if (started())
        Drive::settle(started());
    return started();
}

frmMain *current()
{
    return started();
}

bool splashSeen()
{
    return splash();
}

// Modal windows are closed in a loop of at most ten passes, so one that refuses to close cannot
// hang the teardown; processEvents after each close lets the next modal become the active one.
void tidy()
{
    // Modal windows first, the innermost first.
    for (int i = 0; i < 10 && QApplication::activeModalWidget(); ++i) {
        QWidget *modal = QApplication::activeModalWidget();
        // A QDialog is rejected, which counts as a cancel; any other modal widget is only closed.
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
        QCoreApplication::processEvents();
    }
    // A menu or completion popup left open would take the next test's mouse and key events, so it
    // is closed as well.
    if (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    frmMain *window = started();
    // Nothing more to close when the program never started or its window is gone.
    if (!window)
        return;
    // Documents close without their question: what a test changed is not kept.
    for (QMdiSubWindow *sub : window->mdiArea()->subWindowList()) {
        // Clearing the changed flags of scenarios and sheets before close() is what keeps the save
        // question from showing.
        if (auto *scenario = qobject_cast<frmDocument *>(sub->widget()))
            scenario->ScenChange = false;
        if (auto *sheet = qobject_cast<fdpForm1 *>(sub->widget()))
            sheet->FicheChange = false;
        sub->close();
    }
    // close() may finish later through events, so the wait holds until the workspace is empty, for
    // at most Drive::Patience.
    Drive::waitFor([window] { return window->mdiArea()->subWindowList().isEmpty(); }, Drive::Patience);
}

}  // namespace Program
