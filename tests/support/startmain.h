#pragma once

#include "shell/mainwindow.h"
#include "shell/module1.h"

#include <memory>

// A started main window, its splash wait skipped; the test owns it.
inline std::unique_ptr<frmMain> startMain()
{
    Module1::StartOptions options;
    options.wait = [](int) {};
    frmMain *main = Module1::Demarrer(options);
    if (main)
        main->setAttribute(Qt::WA_DeleteOnClose, false);
    return std::unique_ptr<frmMain>(main);
}
