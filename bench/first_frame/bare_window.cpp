// The first_frame_bench's yardstick: a Qt window of the studio's size and place, and nothing else.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.resize(1280, 720);
    window.move(10, 10);
    window.show();
    return QApplication::exec();
}
