/*
 * Drives the real studio on a DesktopRig to check how it places its window, restores and writes
 * the saved geometry record, and behaves with and without a system tray. Each test builds its own
 * rig, writes preferences before starting the studio when it needs a record, finds the window with
 * waitForWindow and reads geometry or frame extents through X tools. Most tests end the studio
 * with SIGTERM and expect exit code 0. The record's last field is expected to be 1 while the
 * window is hidden to the tray and 0 after quitting from the tray.
 */
#include "desktop_rig.h"

#include "support/wait_until.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

namespace vlm {
namespace {

using test::DesktopRig;
using test::waitForTools;

// Large enough to hold the 1280x720 first placement together with its frame.
constexpr int kScreenWidth = 1600;
constexpr int kScreenHeight = 1000;

QString preferencesWithGeometry(const QString& record)
{
    // The record goes into the JSON unescaped, so it must not contain quotes or backslashes.
    return QStringLiteral("{\"windows_geometry\": \"%1\"}").arg(record);
}

// Ends the studio as the desktop's session would and expects a clean exit.
void terminateAndExpectCleanExit(DesktopRig& rig)
{
    ::kill(static_cast<pid_t>(rig.studio().processId()), SIGTERM);
    // Up to 15 s for shutdown before the test fails.
    ASSERT_TRUE(rig.studio().waitForFinished(15000));
    EXPECT_EQ(rig.studio().exitStatus(), QProcess::NormalExit);
    // readAll holds standard error too, because startStudio merged the channels.
    EXPECT_EQ(rig.studio().exitCode(), 0) << rig.studio().readAll().toStdString();
}

bool isWhollyOnScreen(const QRect& client)
{
    // QRect's right() and bottom() are inclusive, so on a 1600-wide screen right() may be at most
    // 1599.
    return client.left() >= 0 && client.top() >= 0 && client.right() < kScreenWidth && client.bottom() < kScreenHeight;
}

TEST(DesktopWindow, RestoresTheSavedGeometryOntoTheScreen)
{
    // Where nothing is restored the studio's own first placement applies: the frame, title bar
    // included, at 10,10 around a 1280x720 inside.
    const QRect firstPlacement(10, 10, 1280, 720);
    // An absent record means no preferences file is written; exact checks the whole client rect,
    // size only its size, and frameAt the frame's top-left and the client's size.
    struct Case {
        std::optional<QString> record;
        std::optional<QRect> exact;
        QSize size;
        std::optional<QRect> frameAt = std::nullopt;
    };
    // Expected outcomes: too narrow a width (399) or too few fields fall back to the first
    // placement; a valid record is restored exactly; "a,b,c,d" gives 0,0 at 1024x768; an
    // off-screen or nan/inf position keeps 900x600; an oversized record must only end up on
    // screen.
    const Case cases[] = {
        {std::nullopt, std::nullopt, {}, firstPlacement},
        {QStringLiteral("100.0,80.0,399.0,600.0,0"), std::nullopt, {}, firstPlacement},
        {QStringLiteral("1,2,3"), std::nullopt, {}, firstPlacement},
        {QStringLiteral("100.0,80.0,900.0,600.0,0"), QRect(100, 80, 900, 600), {}},
        {QStringLiteral("a,b,c,d"), QRect(0, 0, 1024, 768), {}},
        {QStringLiteral("5000.0,4000.0,900.0,600.0,0"), std::nullopt, QSize(900, 600)},
        {QStringLiteral("nan,inf,900.0,600.0,0"), std::nullopt, QSize(900, 600)},
        {QStringLiteral("0.0,0.0,4000.0,3000.0,0"), std::nullopt, {}},
    };
    for (const Case& test : cases) {
        const std::string what = test.record.value_or(QStringLiteral("(absent)")).toStdString();
        // A fresh rig per case, so no record, window or home carries into the next case.
        DesktopRig rig(kScreenWidth, kScreenHeight);
        ASSERT_EQ(rig.start(false), QString());
        if (test.record)
            rig.writePreferences(preferencesWithGeometry(*test.record));
        ASSERT_TRUE(rig.startStudio());
        const QString id = rig.waitForWindow();
        ASSERT_FALSE(id.isEmpty()) << what;
        const auto info = rig.windowInfo(id);
        ASSERT_TRUE(info.has_value()) << what;
        if (test.exact) {
            EXPECT_EQ(info->client, *test.exact) << what;
        }
        if (test.size.isValid()) {
            EXPECT_EQ(info->client.size(), test.size) << what;
        }
        if (test.frameAt) {
            std::optional<QMargins> extents;
            // openbox sets the extents only after it has framed the window, so they are polled for
            // up to 10 s; the assignment inside the lambda keeps the last answer.
            ASSERT_TRUE(waitForTools([&] { return (extents = rig.frameExtents(id)).has_value(); }, 10000)) << what;
            // The geometry is read again after the frame exists, since the earlier reading may
            // come from before framing.
            const auto placed = rig.windowInfo(id);
            ASSERT_TRUE(placed.has_value()) << what;
            // Client at 11,32 with left 1 and top 22 gives the frame at 10,10, which must match
            // firstPlacement's top-left.
            const QRect frame = placed->client.marginsAdded(*extents);
            EXPECT_GT(extents->top(), 0) << what << ": openbox gave the window no title bar";
            EXPECT_EQ(frame.topLeft(), test.frameAt->topLeft()) << what;
            EXPECT_EQ(placed->client.size(), test.frameAt->size()) << what;
            EXPECT_TRUE(isWhollyOnScreen(frame)) << what << ": frame at " << frame.x() << "," << frame.y();
        }
        // Checked for every case on the first reading, before any frame.
        EXPECT_TRUE(isWhollyOnScreen(info->client)) << what;
        terminateAndExpectCleanExit(rig);
    }
}

TEST(DesktopWindow, OnAScreenOfItsOwnSizeTheFirstWindowKeepsItsTitleBarOnScreen)
{
    // The screen is exactly the first placement's inner size, so the frame around it cannot fit
    // until the window shrinks.
    constexpr int kWidth = 1280;
    constexpr int kHeight = 720;
    DesktopRig rig(kWidth, kHeight);
    ASSERT_EQ(rig.start(false), QString());
    ASSERT_TRUE(rig.startStudio());
    const QString id = rig.waitForWindow();
    ASSERT_FALSE(id.isEmpty());
    std::optional<QMargins> extents;
    ASSERT_TRUE(waitForTools([&] { return (extents = rig.frameExtents(id)).has_value(); }, 10000));
    ASSERT_GT(extents->top(), 0) << "openbox gave the window no title bar";
    // The studio fits the frame once it is known: wait for the window to settle inside.
    QRect frame;
    // Polled for 5 s because the window moves and resizes after the frame is known; frame keeps
    // the last value for the failure message.
    const bool inside = waitForTools(
        [&] {
            const auto info = rig.windowInfo(id);
            if (!info)
                return false;
            frame = info->client.marginsAdded(*extents);
            return frame.left() >= 0 && frame.top() >= 0 && frame.right() < kWidth && frame.bottom() < kHeight;
        },
        5000);
    EXPECT_TRUE(inside) << "frame at " << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    // As large as the screen leaves it.
    EXPECT_EQ(frame.width(), kWidth);
    EXPECT_EQ(frame.height(), kHeight);
    terminateAndExpectCleanExit(rig);
}

TEST(DesktopWindow, MovesInQuickSuccessionAreWrittenOnceAfterTheLast)
{
    DesktopRig rig(kScreenWidth, kScreenHeight);
    ASSERT_EQ(rig.start(false), QString());
    rig.writePreferences(preferencesWithGeometry(QStringLiteral("100.0,80.0,900.0,600.0,0")));
    ASSERT_TRUE(rig.startStudio());
    const QString id = rig.waitForWindow();
    ASSERT_FALSE(id.isEmpty());
    test::pumpEvents(1000);
    // The baseline: only changes against it count as writes.
    const QString before = rig.geometryRecord();

    QElapsedTimer clock;
    clock.start();
    // One run of the tool with its own pauses keeps the moves 100 ms apart however long a loaded
    // machine takes to start a process; the last move cannot go before the two pauses have passed.
    rig.runTool(QStringLiteral("xdotool"),
                {QStringLiteral("windowmove"), id, QStringLiteral("200"), QStringLiteral("150"), QStringLiteral("sleep"),
                 QStringLiteral("0.1"), QStringLiteral("windowmove"), id, QStringLiteral("250"), QStringLiteral("150"),
                 QStringLiteral("sleep"), QStringLiteral("0.1"), QStringLiteral("windowmove"), id,
                 QStringLiteral("300"), QStringLiteral("150")});
    // The two 0.1 s sleeps in the tool run put the last move at least 200 ms after the clock
    // started.
    const qint64 lastMoveEarliest = 200;
    const qint64 toolDone = clock.elapsed();
    // Every change of the record, with when it was seen.
    QList<std::pair<qint64, QString>> changes;
    QString seen = before;
    // Polls every 5 ms for 3 s after the tool returns and records each new value with its time, so
    // two writes show up as two changes.
    while (clock.elapsed() < toolDone + 3000) {
        const QString now = rig.geometryRecord();
        if (now != seen) {
            changes.append({clock.elapsed(), now});
            seen = now;
        }
        QThread::msleep(5);
    }
    // The three moves must produce exactly one write.
    ASSERT_EQ(changes.size(), 1) << "changes: " << changes.size();
    const auto info = rig.windowInfo(id);
    ASSERT_TRUE(info.has_value());
    EXPECT_GE(info->client.x(), 300) << "the last move did not land";
    // The record is x.0,y.0,width.0,height.0 and a flag; a window at 300,150 expects
    // "300.0,150.0,900.0,600.0,0".
    EXPECT_EQ(changes.first().second,
              QStringLiteral("%1.0,%2.0,900.0,600.0,0").arg(info->client.x()).arg(info->client.y()));
    // The write must come at least 240 ms after the last possible move, that is at least 440 ms
    // after the clock started.
    EXPECT_GE(changes.first().first - lastMoveEarliest, 240) << "written before the moves settled";
    std::printf("record written %lld ms after the tool's start\n", static_cast<long long>(changes.first().first));
    terminateAndExpectCleanExit(rig);
}

TEST(DesktopWindow, StartAndQuitCyclesLeaveTheRecordUnchanged)
{
    DesktopRig rig(kScreenWidth, kScreenHeight);
    // With a tray, so the close button hides the window instead of quitting.
    ASSERT_EQ(rig.start(true), QString());
    rig.writePreferences(preferencesWithGeometry(QStringLiteral("100.0,80.0,900.0,600.0,0")));
    QString previous;
    for (int cycle = 0; cycle < 3; ++cycle) {
        ASSERT_TRUE(rig.startStudio());
        const QString id = rig.waitForWindow();
        ASSERT_FALSE(id.isEmpty());
        // The close button hides it to the tray, writing the record; SIGTERM then ends it.
        rig.runTool(QStringLiteral("wmctrl"), {QStringLiteral("-c"), QStringLiteral("VELMORANT")});
        // value_or(WindowInfo{}) counts a window that can no longer be found as not viewable.
        ASSERT_TRUE(waitForTools([&] { return !rig.windowInfo(id).value_or(test::WindowInfo{}).isViewable; }, 10000));
        terminateAndExpectCleanExit(rig);
        QFile file(rig.preferencesPath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString bytes = QString::fromUtf8(file.readAll());
        // The first cycle only sets the baseline; every later cycle must leave the file byte for
        // byte as the one before it.
        if (cycle > 0) {
            EXPECT_EQ(bytes, previous) << "cycle " << cycle;
        }
        previous = bytes;
    }
    // The saved position and size survive all three cycles; the flag at the end is not checked.
    EXPECT_TRUE(rig.geometryRecord().startsWith(QStringLiteral("100.0,80.0,900.0,600.0,")));
}

TEST(DesktopWindow, WithATrayTheCloseButtonHidesAndTheTrayBringsItBackOrQuits)
{
    DesktopRig rig(kScreenWidth, kScreenHeight);
    ASSERT_EQ(rig.start(true), QString());
    ASSERT_TRUE(rig.startStudio());
    const QString id = rig.waitForWindow();
    ASSERT_FALSE(id.isEmpty());

    rig.runTool(QStringLiteral("wmctrl"), {QStringLiteral("-c"), QStringLiteral("VELMORANT")});
    ASSERT_TRUE(waitForTools([&] { return !rig.windowInfo(id).value_or(test::WindowInfo{}).isViewable; }, 10000));
    test::pumpEvents(500);
    // Still running: with a tray, closing did not quit.
    EXPECT_EQ(rig.studio().state(), QProcess::Running);
    // While hidden the record ends in ",1".
    EXPECT_TRUE(rig.geometryRecord().endsWith(QStringLiteral(",1"))) << rig.geometryRecord().toStdString();

    // The tray icon is the studio's small window inside trayer; a left click shows the studio again.
    QString icon;
    // Among visible windows of class velmorant the icon is the one narrower than 64 px; the main
    // window is far wider, and the last such match wins.
    for (const QString& candidate : rig.runTool(QStringLiteral("xdotool"),
                                                {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                 QStringLiteral("--class"), QStringLiteral("velmorant")})
                                        .split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const auto info = rig.windowInfo(candidate);
        if (info && info->client.width() < 64)
            icon = candidate;
    }
    ASSERT_FALSE(icon.isEmpty()) << "no tray icon";
    // Moves the pointer to 5,5 inside the icon and clicks button 1.
    rig.runTool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--window"), icon,
                                            QStringLiteral("5"), QStringLiteral("5"), QStringLiteral("click"),
                                            QStringLiteral("1")});
    ASSERT_TRUE(waitForTools([&] { return rig.windowInfo(id).value_or(test::WindowInfo{}).isViewable; }, 10000));
    // Shown again and given focus within 5 s.
    EXPECT_TRUE(waitForTools(
        [&] { return rig.runTool(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")}).trimmed() == id; },
        5000));

    // The right button opens the menu; its last entry quits.
    rig.runTool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--window"), icon,
                                            QStringLiteral("5"), QStringLiteral("5"), QStringLiteral("click"),
                                            QStringLiteral("3")});
    test::pumpEvents(700);
    rig.runTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Up"), QStringLiteral("Return")});
    ASSERT_TRUE(rig.studio().waitForFinished(15000)) << "the tray's quit entry did not end the studio";
    EXPECT_EQ(rig.studio().exitCode(), 0);
    // After quitting from the tray the record ends in ",0".
    EXPECT_TRUE(rig.geometryRecord().endsWith(QStringLiteral(",0"))) << rig.geometryRecord().toStdString();
}

TEST(DesktopWindow, WithoutATrayTheCloseButtonQuits)
{
    DesktopRig rig(kScreenWidth, kScreenHeight);
    ASSERT_EQ(rig.start(false), QString());
    ASSERT_TRUE(rig.startStudio());
    ASSERT_FALSE(rig.waitForWindow().isEmpty());
    // Without a tray, closing must end the process.
    rig.runTool(QStringLiteral("wmctrl"), {QStringLiteral("-c"), QStringLiteral("VELMORANT")});
    ASSERT_TRUE(rig.studio().waitForFinished(15000)) << "the close button did not end the studio";
    EXPECT_EQ(rig.studio().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(rig.studio().exitCode(), 0);
}

TEST(DesktopWindow, ATrayThatGoesAwayLeavesTheCloseButtonQuitting)
{
    DesktopRig rig(kScreenWidth, kScreenHeight);
    ASSERT_EQ(rig.start(true), QString());
    ASSERT_TRUE(rig.startStudio());
    ASSERT_FALSE(rig.waitForWindow().isEmpty());
    // The tray goes away while the window is visible, before the close.
    rig.stopTray();
    test::pumpEvents(500);
    rig.runTool(QStringLiteral("wmctrl"), {QStringLiteral("-c"), QStringLiteral("VELMORANT")});
    ASSERT_TRUE(rig.studio().waitForFinished(15000)) << "the window went to a tray that is gone";
    EXPECT_EQ(rig.studio().exitCode(), 0);
}

TEST(DesktopWindow, ATrayThatGoesAwayWhileHiddenBringsTheWindowBack)
{
    DesktopRig rig(kScreenWidth, kScreenHeight);
    ASSERT_EQ(rig.start(true), QString());
    ASSERT_TRUE(rig.startStudio());
    const QString id = rig.waitForWindow();
    ASSERT_FALSE(id.isEmpty());
    rig.runTool(QStringLiteral("wmctrl"), {QStringLiteral("-c"), QStringLiteral("VELMORANT")});
    ASSERT_TRUE(waitForTools([&] { return !rig.windowInfo(id).value_or(test::WindowInfo{}).isViewable; }, 10000));
    // Removing the tray while the window is hidden must make it viewable again.
    rig.stopTray();
    EXPECT_TRUE(waitForTools([&] { return rig.windowInfo(id).value_or(test::WindowInfo{}).isViewable; }, 10000));
    terminateAndExpectCleanExit(rig);
}

TEST(DesktopWindow, SigtermWhileHiddenToTheTrayEndsCleanly)
{
    DesktopRig rig(kScreenWidth, kScreenHeight);
    ASSERT_EQ(rig.start(true), QString());
    ASSERT_TRUE(rig.startStudio());
    const QString id = rig.waitForWindow();
    ASSERT_FALSE(id.isEmpty());
    rig.runTool(QStringLiteral("wmctrl"), {QStringLiteral("-c"), QStringLiteral("VELMORANT")});
    ASSERT_TRUE(waitForTools([&] { return !rig.windowInfo(id).value_or(test::WindowInfo{}).isViewable; }, 10000));
    // The window is hidden to the tray, not shown, when SIGTERM arrives.
    terminateAndExpectCleanExit(rig);
}

}  // namespace
}  // namespace vlm
