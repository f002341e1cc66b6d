// A child process for the interrupted-save test. It builds two versions of one kind of document,
// then, for every byte '0' or '1' read on its standard input, forks a worker that saves the
// versions in turn into one file, starting with that version, until it is killed. For each
// worker it writes the worker's process id on a line of its standard output, waits for its end
// and writes a line: "killed" when a SIGKILL ended it, otherwise what happened.
//
//   torvale_saver KIND PATH      KIND: sheet, scenario, encounters or winter

#include "support/savedcontent.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <csignal>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const std::optional<SavedContent::Kind> kind = argc == 3 ? SavedContent::kindNamed(QString::fromLocal8Bit(argv[1]))
                                                             : std::nullopt;
    if (!kind) {
        std::fprintf(stderr, "usage: torvale_saver sheet|scenario|encounters|winter PATH\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[2]);

    // Both versions are built once, so that a worker spends its time saving.
    const SavedContent::Prepared content(*kind);

    char first = 0;
    while (read(STDIN_FILENO, &first, 1) == 1) {
        if (first != '0' && first != '1')
            continue;
        std::fflush(stdout);
        const pid_t worker = fork();
        if (worker < 0) {
            std::printf("fork failed\n");
            return 1;
        }
        if (worker == 0) {
            for (int v = first - '0';; v = 1 - v) {
                const QString reason = content.save(v, path);
                if (!reason.isEmpty()) {
                    std::fprintf(stderr, "save failed: %s\n", qPrintable(reason));
                    _exit(1);
                }
            }
        }
        std::printf("%d\n", int(worker));
        std::fflush(stdout);
        int status = 0;
        if (waitpid(worker, &status, 0) != worker)
            std::printf("lost\n");
        else if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            std::printf("killed\n");
        else
            std::printf("ended with status %d\n", status);
        std::fflush(stdout);
    }
    return 0;
}
