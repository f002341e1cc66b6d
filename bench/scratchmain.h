#pragma once

#include "platform/settings.h"
#include "platform/singleinstance.h"
#include "shell/mainwindow.h"
#include "shell/module1.h"

#include <QDir>
#include <QTemporaryDir>

// Starts Torvale's main window through the entry routine, the splash's wait skipped, with its
// settings file and single-instance lock in the scratch folder given, so that no benchmark reads
// or writes the user's. Nothing when the entry routine refuses to start.
inline frmMain *startInScratch(const QTemporaryDir &scratch)
{
    SingleInstance::setLockPath(QDir(scratch.path()).filePath(QStringLiteral("torvale.lock")));
    Settings::useFile(QDir(scratch.path()).filePath(QStringLiteral("settings.ini")));
    Module1::StartOptions options;
    options.splashMilliseconds = 0;
    options.wait = [](int) {};
    return Module1::Demarrer(options);
}
