// The floor the program's start-up and idle cost are measured against: a bare Qt main window with a label, made
// with the same Qt, shown on the same display.

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setCentralWidget(new QLabel(QStringLiteral("A bare window"), &window));
    window.resize(800, 600);
    window.show();
    return QApplication::exec();
}
