#include "integration/program/monitor_window.h"
#include "support/appctl_process.h"
#include "support/wait_until.h"
#include "support/xvfb_server.h"

#include <QFile>
#include <QImage>
#include <QRectF>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

namespace vlm::test {
namespace {

using Json = nlohmann::json;

// The monitor's movable overlays as the driver reports them, in window coordinates.
std::optional<QRectF> overlayBoxIn(const Json& program, const std::string& kind, const std::string& id = {})
{
    if (!program.is_object() || !program.contains("monitor"))
        return std::nullopt;
    for (const Json& overlay : program.at("monitor").at("overlays")) {
        if (overlay.at("kind") == kind && (id.empty() || overlay.at("id") == id)) {
            const Json& box = overlay.at("box");
            return QRectF(box[0].get<double>(), box[1].get<double>(), box[2].get<double>(), box[3].get<double>());
        }
    }
    return std::nullopt;
}

// The program look as the preferences file holds it; null before it is saved.
Json savedLook(const AppctlProcess& studio)
{
    QFile file(studio.preferencesPath());
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    const Json preferences = Json::parse(file.readAll().toStdString(), nullptr, false);
    if (!preferences.is_object() || !preferences.contains("local_camera.program_fx"))
        return nullptr;
    return Json::parse(preferences.at("local_camera.program_fx").get<std::string>(), nullptr, false);
}

// Whether the number at `pointer` ("/lowerThirds/0/offsetX") is `expected`; false when there is none.
bool holds(const Json& json, const std::string& pointer, double expected)
{
    const Json::json_pointer at(pointer);
    if (!json.is_object() || !json.contains(at) || !json.at(at).is_number())
        return false;
    return std::abs(json.at(at).get<double>() - expected) < 1e-6;
}

std::size_t countAt(const Json& json, const char* key)
{
    return json.is_object() && json.contains(key) && json.at(key).is_array() ? json.at(key).size() : 0;
}

// The smallest rectangle around the pixels of `after` that differ from `before`.
QRect changedArea(const QImage& before, const QImage& after)
{
    QRect area;
    for (int y = 0; y < std::min(before.height(), after.height()); ++y)
        for (int x = 0; x < std::min(before.width(), after.width()); ++x) {
            const QRgb a = before.pixel(x, y);
            const QRgb b = after.pixel(x, y);
            if (std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) > 24)
                area |= QRect(x, y, 1, 1);
        }
    return area;
}

// How many colours `area` of `picture` holds, counted up to a few: one before the monitor
// has drawn, many once the placeholder's text is in.
int coloursIn(const QImage& picture, const QRect& area)
{
    QSet<QRgb> colours;
    for (int y = area.top(); y <= area.bottom() && colours.size() < 4; ++y)
        for (int x = area.left(); x <= area.right() && colours.size() < 4; ++x)
            colours.insert(picture.pixel(x, y));
    return static_cast<int>(colours.size());
}

class MonitorDriver {
public:
    MonitorDriver(AppctlProcess& studio, const XvfbServer& display) : _studio(studio), _display(display.display()) {}

    // The box of an overlay once the monitor shows it.
    QRectF boxOf(const std::string& kind, const std::string& id = {})
    {
        const Json program = _studio.stateWhen("program", [&](const Json& state) {
            return overlayBoxIn(state, kind, id).has_value();
        }, 10000);
        const std::optional<QRectF> box = overlayBoxIn(program, kind, id);
        EXPECT_TRUE(box) << kind << " " << id << " not on the monitor: " << program.dump();
        return box.value_or(QRectF());
    }

    // Presses at `from` (window coordinates), moves by `by` in two steps and lets go.
    bool drag(QPointF from, QPointF by)
    {
        const QPoint start = _origin() + from.toPoint();
        const QPoint half = start + (by / 2).toPoint();
        const QPoint end = start + by.toPoint();
        return xdotool(_display, {"mousemove", QString::number(start.x()), QString::number(start.y()), "mousedown", "1",
                                  "mousemove", QString::number(half.x()), QString::number(half.y()), "mousemove",
                                  QString::number(end.x()), QString::number(end.y()), "mouseup", "1"});
    }

    // Wheel notches down over `at`.
    bool scrollDown(QPointF at, int notches)
    {
        const QPoint point = _origin() + at.toPoint();
        return xdotool(_display, {"mousemove", QString::number(point.x()), QString::number(point.y()), "click",
                                  "--repeat", QString::number(notches), "--delay", "20", "5"});
    }

    // The look once it satisfies `isWanted`, as the view model publishes it.
    Json lookWhen(const std::function<bool(const Json&)>& isWanted)
    {
        const Json camera = _studio.stateWhen("camera", [&](const Json& state) { return isWanted(state.at("programFx")); },
                                              10000);
        return camera.is_object() ? camera.at("programFx") : Json();
    }

    std::optional<MonitorWindow> grab(const QString& name)
    {
        return grabMonitor(_display, QStringLiteral("monitor_graphics/") + name);
    }

    // A new process opens a new window.
    void forgetWindow() { _window.reset(); }

private:
    QPoint _origin()
    {
        if (!_window)
            _window = grabMonitor(_display, QStringLiteral("monitor_graphics/window.png"));
        return _window ? _window->origin : QPoint();
    }

    AppctlProcess& _studio;
    QString _display;
    std::optional<MonitorWindow> _window;
};

TEST(MonitorGestures, CaptionsScoreboardLogoAndPicturesFollowDragsAndTheWheelAndStayWhereTheyWereLeft)
{
    XvfbServer display(1280, 800);
    ASSERT_TRUE(display.isRunning()) << display.error().toStdString();
    AppctlProcess studio({}, display.display());
    ASSERT_TRUE(studio.isStarted());
    ASSERT_FALSE(studio.call("camera", "setRole", {{"role", "main"}}).contains("error"));
    MonitorDriver monitor(studio, display);
    const Json program = studio.stateWhen("program", [](const Json& state) { return state.contains("monitor"); });
    ASSERT_TRUE(program.contains("monitor")) << program.dump();
    const Json pictureBox = program.at("monitor").at("box");
    const QRectF box(pictureBox[0].get<double>(), pictureBox[1].get<double>(), pictureBox[2].get<double>(),
                     pictureBox[3].get<double>());
    // The empty program's placeholder, once drawn and steady.
    std::optional<MonitorWindow> empty;
    ASSERT_TRUE(waitUntil([&]() {
        const std::optional<MonitorWindow> before = empty;
        empty = monitor.grab(QStringLiteral("01_empty.png"));
        return empty && before && coloursIn(empty->picture, box.toRect()) > 2 && before->picture == empty->picture;
    }, 10000));

    // A new caption sits in the bottom-left corner.
    const Json host{{"id", "host"}, {"title", "Host name"}, {"subtitle", "On air"}};
    ASSERT_FALSE(studio.call("camera", "addLowerThird", {{"lowerThird", host}}).contains("error"));
    const QRectF atStart = monitor.boxOf("lowerThird", "host");
    EXPECT_NEAR(atStart.left(), box.left(), 0.5);
    EXPECT_NEAR(atStart.bottom(), box.bottom(), 0.5);

    // Half the picture's width to the right: from -1 to 0, on screen and saved within a second.
    ASSERT_TRUE(monitor.drag(atStart.center(), {box.width() / 2, 0}));
    const Json centred = monitor.lookWhen([](const Json& fx) { return holds(fx, "/lowerThirds/0/offsetX", 0); });
    EXPECT_TRUE(holds(centred, "/lowerThirds/0/offsetX", 0)) << centred.dump();
    EXPECT_TRUE(holds(centred, "/lowerThirds/0/offsetY", 1)) << centred.dump();
    EXPECT_TRUE(waitUntil([&]() { return holds(savedLook(studio), "/lowerThirds/0/offsetX", 0); }, 1000))
        << savedLook(studio).dump();
    // The bar drawn on the monitor is centred under the picture's middle.
    QRect drawn;
    int shots = 0;
    const bool isCentred = waitUntil([&]() {
        const std::optional<MonitorWindow> shot = monitor.grab(QStringLiteral("02_caption_centred.png"));
        shots += shot ? 1 : 0;
        drawn = shot ? changedArea(empty->picture, shot->picture) : QRect();
        return !drawn.isEmpty() && std::abs(drawn.center().x() - box.center().x()) <= 3;
    }, 10000);
    EXPECT_TRUE(isCentred) << "changed " << drawn.x() << "," << drawn.y() << " " << drawn.width() << "x" << drawn.height()
                           << " in " << shots << " screenshots";
    EXPECT_GT(drawn.top(), box.center().y());

    // Further drags stop at the right edge.
    ASSERT_TRUE(monitor.drag(monitor.boxOf("lowerThird", "host").center(), {box.width() * 0.75, 0}));
    const Json right = monitor.lookWhen([](const Json& fx) { return holds(fx, "/lowerThirds/0/offsetX", 1); });
    EXPECT_TRUE(holds(right, "/lowerThirds/0/offsetX", 1)) << right.dump();

    // One notch down takes a tenth off, many stop at half the size.
    ASSERT_TRUE(monitor.scrollDown(monitor.boxOf("lowerThird", "host").center(), 1));
    const Json smaller = monitor.lookWhen([](const Json& fx) { return holds(fx, "/lowerThirds/0/scale", 0.9); });
    EXPECT_TRUE(holds(smaller, "/lowerThirds/0/scale", 0.9)) << smaller.dump();
    ASSERT_TRUE(monitor.scrollDown(monitor.boxOf("lowerThird", "host").center(), 8));
    const Json smallest = monitor.lookWhen([](const Json& fx) { return holds(fx, "/lowerThirds/0/scale", 0.5); });
    EXPECT_TRUE(holds(smallest, "/lowerThirds/0/scale", 0.5)) << smallest.dump();

    // A second caption exactly over the first: only the later one moves.
    Json guest = host;
    guest["id"] = "guest";
    guest["offsetX"] = 1;
    guest["scale"] = 0.5;
    ASSERT_FALSE(studio.call("camera", "addLowerThird", {{"lowerThird", guest}}).contains("error"));
    const QRectF hostBox = monitor.boxOf("lowerThird", "host");
    EXPECT_EQ(monitor.boxOf("lowerThird", "guest"), hostBox);
    ASSERT_TRUE(monitor.drag(hostBox.center(), {-box.width() / 2, 0}));
    const Json moved = monitor.lookWhen([](const Json& fx) { return holds(fx, "/lowerThirds/1/offsetX", 0); });
    EXPECT_TRUE(holds(moved, "/lowerThirds/1/offsetX", 0)) << moved.dump();
    EXPECT_TRUE(holds(moved, "/lowerThirds/0/offsetX", 1)) << moved.dump();

    // The logo in its corner lies over the first caption and takes the drag where they overlap.
    ASSERT_FALSE(studio.call("camera", "setProgramFx", {{"fx", {{"logoEnabled", true}}}}).contains("error"));
    const QRectF overlap = monitor.boxOf("logo").intersected(hostBox);
    ASSERT_FALSE(overlap.isEmpty());
    ASSERT_TRUE(monitor.drag(overlap.center(), {-box.width() / 4, 0}));
    const Json logoMoved = monitor.lookWhen([](const Json& fx) { return holds(fx, "/logoOffsetX", 0.5); });
    EXPECT_TRUE(holds(logoMoved, "/logoOffsetX", 0.5)) << logoMoved.dump();
    EXPECT_TRUE(holds(logoMoved, "/lowerThirds/0/offsetX", 1)) << logoMoved.dump();
    EXPECT_TRUE(holds(logoMoved, "/lowerThirds/0/scale", 0.5)) << logoMoved.dump();
    // The click that moved nothing else asked for no picker either.
    EXPECT_TRUE(studio.state("program").at("monitor").at("taps").empty());
    EXPECT_TRUE(monitor.grab(QStringLiteral("03_captions_and_logo.png")));

    // After a restart everything is where it was left.
    ASSERT_TRUE(studio.restart());
    monitor.forgetWindow();
    const Json restored = monitor.lookWhen([](const Json& fx) { return countAt(fx, "lowerThirds") == 2; });
    EXPECT_TRUE(holds(restored, "/lowerThirds/0/offsetX", 1)) << restored.dump();
    EXPECT_TRUE(holds(restored, "/lowerThirds/0/scale", 0.5)) << restored.dump();
    EXPECT_TRUE(holds(restored, "/lowerThirds/1/offsetX", 0)) << restored.dump();
    EXPECT_TRUE(holds(restored, "/logoOffsetX", 0.5)) << restored.dump();
    EXPECT_EQ(monitor.boxOf("lowerThird", "host"), hostBox);

    // The scoreboard, top centre: half the height down, then a notch smaller.
    ASSERT_FALSE(studio.call("camera", "setProgramFx", {{"fx", {{"scoreboardEnabled", true}}}}).contains("error"));
    ASSERT_TRUE(monitor.drag(monitor.boxOf("scoreboard").center(), {0, box.height() / 2}));
    const Json lowered = monitor.lookWhen([](const Json& fx) { return holds(fx, "/scoreboardOffsetY", 0); });
    EXPECT_TRUE(holds(lowered, "/scoreboardOffsetY", 0)) << lowered.dump();
    ASSERT_TRUE(monitor.scrollDown(monitor.boxOf("scoreboard").center(), 1));
    const Json board = monitor.lookWhen([](const Json& fx) { return holds(fx, "/scoreboardScale", 0.9); });
    EXPECT_TRUE(holds(board, "/scoreboardScale", 0.9)) << board.dump();

    // A picture: a tenth of the width to the right, and one notch from 0.3 to 0.24.
    QTemporaryDir pictures;
    QImage square(300, 200, QImage::Format_RGB32);
    square.fill(qRgb(240, 140, 30));
    const QString path = pictures.filePath(QStringLiteral("sticker.png"));
    ASSERT_TRUE(square.save(path));
    ASSERT_FALSE(studio.call("camera", "addImageOverlay", {{"path", path.toStdString()}}).contains("error"));
    const QRectF stickerBox = monitor.boxOf("imageOverlay");
    const Json added = monitor.lookWhen([](const Json& fx) { return countAt(fx, "imageOverlays") == 1; });
    ASSERT_EQ(countAt(added, "imageOverlays"), 1u) << added.dump();
    const double startX = added.at("imageOverlays")[0].at("offsetX").get<double>();
    ASSERT_TRUE(monitor.drag(stickerBox.center(), {box.width() / 10, 0}));
    const Json dragged = monitor.lookWhen(
        [&](const Json& fx) { return holds(fx, "/imageOverlays/0/offsetX", startX + 0.2); });
    EXPECT_TRUE(holds(dragged, "/imageOverlays/0/offsetX", startX + 0.2)) << dragged.dump();
    ASSERT_TRUE(monitor.scrollDown(monitor.boxOf("imageOverlay").center(), 1));
    const Json sized = monitor.lookWhen([](const Json& fx) { return holds(fx, "/imageOverlays/0/scale", 0.24); });
    EXPECT_TRUE(holds(sized, "/imageOverlays/0/scale", 0.24)) << sized.dump();
    EXPECT_TRUE(waitUntil([&]() { return holds(savedLook(studio), "/imageOverlays/0/scale", 0.24); }, 1000))
        << savedLook(studio).dump();
    EXPECT_TRUE(monitor.grab(QStringLiteral("04_every_overlay.png")));
}

}  // namespace
}  // namespace vlm::test
