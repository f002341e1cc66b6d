// The baseline for start-up: the least a multiple-document Qt program does before its main
// window shows. Exits once the window has been shown and its first events processed; with the
// argument "stay" it runs its event loop as a program does (for bench/xframes, which sees its
// first frame and then ends it).

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setCentralWidget(new QMdiArea);
    window.resize(433, 433);
    window.show();
    if (argc > 1 && qstrcmp(argv[1], "stay") == 0)
        return app.exec();
    QCoreApplication::processEvents();
    return window.isVisible() ? 0 : 1;
}
