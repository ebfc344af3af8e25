// A bare main window: the floor that the program's start-up is compared with.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("BareMainWindow"));
    window.resize(1280, 800);
    window.show();
    return app.exec();
}
