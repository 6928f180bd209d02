// The peer of the idle start's budget: the least a Qt Wayland program does to show a
// full-screen window of one colour.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.setAutoFillBackground(true);
    window.setPalette(QPalette(Qt::red));
    window.showFullScreen();
    return QApplication::exec();
}
