// The baseline for start-up: the least a multiple-document Qt program does before its main
// window shows. Exits once the window has been shown and its first events processed.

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
    QCoreApplication::processEvents();
    return window.isVisible() ? 0 : 1;
}
