// A plain window for the Wayland tests: something visible that an idle inhibitor can be
// set on. Its app_id is the program's name.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.resize(320, 240);
    window.show();
    return QApplication::exec();
}
