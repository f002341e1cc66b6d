// The real-display suite's entry: on the display given (DISPLAY, xcb platform), the program's
// settings, lock and data folder in a temporary folder, a scenario file on its command line.
// tests/display/run.sh starts the X server and runs this program.

#include "display/driver.h"
#include "display/program.h"
#include "shell/mainwindow.h"

#include <QApplication>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariable("QT_QPA_PLATFORM") != QLatin1String("xcb") || qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "display: FAILED: no X display to run on (DISPLAY and QT_QPA_PLATFORM=xcb are set by "
                             "tests/display/run.sh, which starts Xvfb)\n");
        return 1;
    }
    QStandardPaths::setTestModeEnabled(true);
    Program::prepare();
    Drive::setScreenshotFolder(qEnvironmentVariable("TORVALE_SCREENSHOTS"));

    // The program's command line: a scenario to open, as the desktop's "Open with" gives it.
    QByteArray scenario = Program::files().commandLineScenario.toLocal8Bit();
    std::vector<char *> arguments{argv[0], scenario.data(), nullptr};
    int count = 2;
    QApplication app(count, arguments.data());

    Drive::installGuard();
    const int status = RUN_ALL_TESTS();
    if (frmMain *window = Program::current()) {
        Program::tidy();
        delete window;
    }
    return status;
}
