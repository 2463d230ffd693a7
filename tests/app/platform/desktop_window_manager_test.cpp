/*
 * Tests the window manager, which restores a saved window geometry, sends the window to the tray
 * on a window-system close and writes the geometry when the window goes to the tray or the app
 * exits. The fixture builds a 640x480 widget at (10,10) and a manager over counting in-memory
 * preferences. It appends every lifecycleEvent signal to a vector, so tests can compare the exact
 * sequence. The manager must be given the window through initialise; the tests show that without
 * it, enableCloseToTray and restore leave the window alone and exitApp writes nothing. TearDown
 * destroys the manager before the widget and restores the application-wide
 * quit-on-last-window-closed flag, so one test cannot leak it into the next.
 */
#include "platform/desktop/desktop_window_manager.h"
#include "platform/desktop_platform.h"
#include "platform/memory_preferences.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <memory>
#include <vector>

namespace vlm::app {
namespace {

// The preferences key that holds the geometry record; the counter below counts writes to this key
// only.
const QString kKey = QStringLiteral("windows_geometry");

// Counts the geometry writes.
class CountingPreferences : public MemoryPreferences {
public:
    // Counts only writes to the geometry key, then stores the value as usual, so later reads still
    // see it.
    bool setString(const QString& key, const QString& value) override
    {
        if (key == kKey)
            ++geometryWrites;
        return MemoryPreferences::setString(key, value);
    }
    int geometryWrites = 0;
};

class DesktopWindowManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window_ = std::make_unique<QWidget>();
        window_->setGeometry(10, 10, 640, 480);
        // Saved here so TearDown can put the application-wide flag back after each test.
        quitOnLastWindowClosed_ = QGuiApplication::quitOnLastWindowClosed();
    }
    void TearDown() override
    {
        // The manager was handed a raw pointer to the widget, so it is destroyed before the
        // widget.
        manager_.reset();
        window_.reset();
        QGuiApplication::setQuitOnLastWindowClosed(quitOnLastWindowClosed_);
    }
    DesktopWindowManager& makeManager(bool trayAvailable = true)
    {
        // Each call replaces any earlier manager; the tray callback captures the flag by value, so
        // it stays valid for as long as the manager lives.
        manager_ = std::make_unique<DesktopWindowManager>(preferences_, [trayAvailable] { return trayAvailable; });
        // Every lifecycle signal is appended to events_, which tests compare as a whole sequence.
        QObject::connect(manager_.get(), &DesktopWindowManager::lifecycleEvent,
                         [this](WindowLifecycleEvent event) { events_.push_back(event); });
        return *manager_;
    }

    CountingPreferences preferences_;
    std::unique_ptr<QWidget> window_;
    std::unique_ptr<DesktopWindowManager> manager_;
    std::vector<WindowLifecycleEvent> events_;
    bool quitOnLastWindowClosed_ = true;
};

TEST_F(DesktopWindowManagerTest, RestoresASavedGeometryOnlyWhenLargeEnoughAndOntoTheScreen)
{
    // The last case's expected rectangle depends on the real screen, so it is read from the
    // primary screen's available area.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        QString record;
        QRect expected;
    };
    // A 500x400 record is applied as stored. A width of 399 is below the minimum of 400, and a
    // three-field record cannot be parsed, so both leave the widget at (10,10) and 640x480. A
    // place far off screen is pulled back until its right and bottom edges meet the screen's: on a
    // 1920x1080 area at the origin, x = 1920 - 500 = 1420 and y = 1080 - 400 = 680.
    const Case cases[] = {
        {QStringLiteral("30.0,40.0,500.0,400.0,0"), QRect(30, 40, 500, 400)},
        {QStringLiteral("30.0,40.0,399.0,400.0,0"), QRect(10, 10, 640, 480)},
        {QStringLiteral("1,2,3"), QRect(10, 10, 640, 480)},
        {QStringLiteral("99999.0,99999.0,500.0,400.0,0"),
         QRect(screen.right() + 1 - 500, screen.bottom() + 1 - 400, 500, 400)},
    };
    for (const Case& test : cases) {
        // A fresh widget for each round, since the previous round's restore moved the old one.
        window_ = std::make_unique<QWidget>();
        window_->setGeometry(10, 10, 640, 480);
        // The record is stored before the manager is made, because initialise is where a stored
        // record gets applied.
        preferences_.setString(kKey, test.record);
        DesktopWindowManager& manager = makeManager();
        manager.initialise(window_.get());
        EXPECT_TRUE(manager.isReady());
        EXPECT_EQ(window_->geometry(), test.expected) << test.record.toStdString();
        EXPECT_EQ(manager.state(), WindowState::normal);
    }
}

TEST_F(DesktopWindowManagerTest, AProgrammaticCloseClosesEvenWithCloseToTrayOn)
{
    DesktopWindowManager& manager = makeManager(true);
    manager.initialise(window_.get());
    manager.enableCloseToTray();
    ASSERT_TRUE(manager.isCloseToTray());
    window_->show();
    // Writes are reset here, so only what close() itself causes is counted: a close from code
    // really closes, even with close-to-tray on.
    preferences_.geometryWrites = 0;

    EXPECT_TRUE(window_->close());
    EXPECT_FALSE(window_->isVisible());
    EXPECT_EQ(manager.state(), WindowState::normal);
    EXPECT_EQ(preferences_.geometryWrites, 0);
    EXPECT_TRUE(events_.empty());
}

// The close button pressed while the studio was still loading is answered once the manager is
// there, as the close button itself: to the tray while one exists, else the window closes.
TEST_F(DesktopWindowManagerTest, AnEarlyCloseRequestIsAnsweredAsTheCloseButton)
{
    // Each row gives whether a tray exists, whether close-to-tray was enabled and whether the
    // close should end in the tray. Only with both does the window go to the tray, writing the
    // geometry once and emitting one event.
    struct Row {
        const char* name;
        bool trayAvailable;
        bool closeToTray;
        bool toTray;
    };
    const Row rows[] = {
        {"tray", true, true, true},
        {"tray gone", false, true, false},
        {"close-to-tray off", true, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        window_ = std::make_unique<QWidget>();
        window_->setGeometry(10, 10, 640, 480);
        events_.clear();
        preferences_.geometryWrites = 0;
        DesktopWindowManager& manager = makeManager(row.trayAvailable);
        manager.initialise(window_.get());
        if (row.closeToTray)
            manager.enableCloseToTray();
        window_->show();

        // The window ends up hidden in every row, but only the tray row records closedToTray; the
        // others close the window outright.
        manager.answerWindowSystemClose();
        EXPECT_FALSE(window_->isVisible());
        EXPECT_EQ(manager.state(), row.toTray ? WindowState::closedToTray : WindowState::normal);
        EXPECT_EQ(preferences_.geometryWrites, row.toTray ? 1 : 0);
        EXPECT_EQ(events_.size(), row.toTray ? 1u : 0u);
        // Destroys this round's manager before the next round replaces the widget it was given.
        manager_.reset();
    }
}

TEST_F(DesktopWindowManagerTest, ExitWritesTheRecordAtOnceThenClosesTheWindow)
{
    DesktopWindowManager& manager = makeManager();
    manager.initialise(window_.get());
    manager.enableCloseToTray();
    window_->show();
    // Pumping events lets the window system apply the move before exit reads the geometry; the
    // expected record is then built from the position the window actually reached.
    window_->move(120, 90);
    test::pumpEvents(20);

    // exitApp emits exactly one exit-requested event, writes the record at once and turns
    // close-to-tray off. The window disappears only once the event loop runs, hence waitUntil.
    manager.exitApp();
    EXPECT_EQ(events_, (std::vector<WindowLifecycleEvent>{WindowLifecycleEvent::WindowExitRequestedEvent}));
    const QRect placed = window_->geometry();
    // The record is x,y,width,height, each whole number with a trailing .0, then the state
    // ordinal, 0 for normal; a window left at 120,90 gives 120.0,90.0,640.0,480.0,0.
    EXPECT_EQ(preferences_.getString(kKey), QStringLiteral("%1.0,%2.0,640.0,480.0,0").arg(placed.x()).arg(placed.y()));
    EXPECT_FALSE(manager.isCloseToTray());
    ASSERT_TRUE(test::waitUntil([this] { return !window_->isVisible(); }));
}

TEST_F(DesktopWindowManagerTest, WithoutInitialiseExitOnlyAnnouncesAndRestoreDoesNothing)
{
    // No initialise call here, so the manager has no window to act on.
    DesktopWindowManager& manager = makeManager();
    window_->show();
    manager.enableCloseToTray();
    EXPECT_FALSE(manager.isCloseToTray());
    manager.restore();
    manager.exitApp();
    // Gives any deferred close a chance to run before the check that the window is still visible.
    test::pumpEvents(50);
    EXPECT_TRUE(window_->isVisible());
    EXPECT_FALSE(preferences_.contains(kKey));
    EXPECT_EQ(events_, (std::vector<WindowLifecycleEvent>{WindowLifecycleEvent::WindowExitRequestedEvent}));
}

TEST_F(DesktopWindowManagerTest, RestoreShowsAHiddenWindowAgain)
{
    DesktopWindowManager& manager = makeManager();
    manager.initialise(window_.get());
    window_->show();
    // The window is hidden directly, not through the manager, so restore must show a window
    // whatever hid it and emit exactly one restored event.
    window_->hide();
    manager.restore();
    EXPECT_TRUE(window_->isVisible());
    EXPECT_EQ(manager.state(), WindowState::normal);
    EXPECT_EQ(events_, (std::vector<WindowLifecycleEvent>{WindowLifecycleEvent::WindowRestoredEvent}));
}

}  // namespace
}  // namespace vlm::app
