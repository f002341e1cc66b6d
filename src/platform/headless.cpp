/*
 * Chooses Qt's offscreen platform, on Windows pointing it at the system's font folder, and says
 * whether pages may be drawn in several threads.
 */
#include "platform/headless.h"

#include <QDir>
#include <QtGlobal>

namespace Headless {

void usePlatform()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef Q_OS_WIN
    if (qEnvironmentVariableIsEmpty("QT_QPA_FONTDIR")) {
        QString windows = qEnvironmentVariable("SystemRoot");
        // SystemRoot first, then windir, then the usual folder.
        if (windows.isEmpty())
            windows = qEnvironmentVariable("windir", QStringLiteral("C:\\Windows"));
        qputenv("QT_QPA_FONTDIR", QDir(QDir::fromNativeSeparators(windows)).filePath(QStringLiteral("Fonts")).toLocal8Bit());
    }
#endif
}

bool drawsInThreads()
{
#ifdef Q_OS_WIN
    return false;
#else
    return true;
#endif
}

}  // namespace Headless
