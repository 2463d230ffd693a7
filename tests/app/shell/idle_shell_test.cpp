#include "shell_fixture.h"

#include <map>

namespace vlm::app::testing {
namespace {

// Counts the paint events the application delivers, by widget name.
class PaintCounter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints[watched->objectName().isEmpty() ? QString::fromLatin1(watched->metaObject()->className())
                                                     : watched->objectName()];
        return false;
    }

    std::map<QString, int> paints;
};

// The Main window with nothing live and nothing playing draws its frame once and then nothing:
// a repaint on a timer would keep the UI thread and the display server busy for no picture.
TEST_F(ShellFixture, TheIdleLiveConsoleRepaintsNothingAfterItsFirstFrame)
{
    makeShell(1280, 800);
    // What shows at start (fades, the first frame of each screen) has its time to finish.
    vlm::test::pumpEvents(1500);
    PaintCounter counter;
    QCoreApplication::instance()->installEventFilter(&counter);
    vlm::test::pumpEvents(1000);
    QCoreApplication::instance()->removeEventFilter(&counter);
    for (const auto& [name, count] : counter.paints)
        ADD_FAILURE() << name.toStdString() << " painted " << count << " times while nothing changed";
}

}  // namespace
}  // namespace vlm::app::testing
