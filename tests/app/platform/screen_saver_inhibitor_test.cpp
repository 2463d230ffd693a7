/*
 * Tests ScreenSaverInhibitor against a fake org.freedesktop.ScreenSaver object, exported on a
 * private dbus-daemon that each test starts for itself. TestSessionBus launches the daemon and
 * reads the bus address from its output. It hands out named connections, and on destruction it
 * disconnects them and kills the daemon. FakeScreenSaver logs every Inhibit and UnInhibit call and
 * returns cookies counting up from 41, so the tests can check both the call order and which cookie
 * goes back. D-Bus replies arrive asynchronously, so every check waits on the event loop through
 * waitUntil or pumpEvents.
 */
#include "platform/desktop/screen_saver_inhibitor.h"

#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QStandardPaths>

#include <vector>

namespace vlm::app {
namespace {

using vlm::test::pumpEvents;
using vlm::test::waitUntil;

// The desktop's screen saver as far as keep-awake uses it: it hands out cookies and notes the
// calls.
class FakeScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    // The calls in the order they arrive, formatted so tests compare them as whole strings.
    std::vector<QString> calls;

public slots:
    uint Inhibit(const QString& application, const QString& reason)
    {
        calls.push_back(QStringLiteral("Inhibit %1 (%2)").arg(application, reason));
        // Pre-increment from 40 gives the cookies 41, 42 and 43 in turn, which the expected
        // UnInhibit strings rely on.
        return ++_lastCookie;
    }
    void UnInhibit(uint cookie) { calls.push_back(QStringLiteral("UnInhibit %1").arg(cookie)); }

private:
    uint _lastCookie = 40;
};

// A session bus of this test's own, gone with it.
class TestSessionBus {
public:
    TestSessionBus()
    {
        // --nofork keeps the daemon as this process's child so kill() in the destructor ends it,
        // and --print-address writes the bus address as a line on stdout.
        _daemon.start(QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")),
                      {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        // If the daemon fails to start or prints nothing within 10 s, address stays empty and each
        // test stops at its ASSERT on it.
        if (_daemon.waitForStarted(10000) && waitUntil([this]() { return _daemon.canReadLine(); }, 10000))
            address = QString::fromUtf8(_daemon.readLine()).trimmed();
    }
    ~TestSessionBus()
    {
        // Removes each named connection from Qt's registry so a later test can reuse the same
        // names on its own bus.
        for (const QString& name : _names)
            QDBusConnection::disconnectFromBus(name);
        _daemon.kill();
        _daemon.waitForFinished(5000);
    }
    QDBusConnection connect(const QString& name)
    {
        _names.push_back(name);
        // The name is recorded for the destructor; connecting twice with one name gives back the
        // same connection.
        return QDBusConnection::connectToBus(address, name);
    }

    QString address;

private:
    QProcess _daemon;
    std::vector<QString> _names;
};

TEST(ScreenSaverInhibitorTest, InhibitsWhileAskedAndGivesTheSameCookieBack)
{
    TestSessionBus bus;
    ASSERT_FALSE(bus.address.isEmpty()) << "dbus-daemon did not start";
    QDBusConnection service = bus.connect(QStringLiteral("screen-saver"));
    FakeScreenSaver saver;
    ASSERT_TRUE(service.registerObject(QString::fromLatin1(ScreenSaverInhibitor::kPath), &saver,
                                       QDBusConnection::ExportAllSlots));
    // The object is exported first, so it already exists at kPath once the service name makes it
    // reachable.
    ASSERT_TRUE(service.registerService(QString::fromLatin1(ScreenSaverInhibitor::kService)));

    {
        ScreenSaverInhibitor inhibitor(bus.connect(QStringLiteral("studio")));
        inhibitor.setInhibited(true);
        ASSERT_TRUE(waitUntil([&]() { return inhibitor.isInhibited(); }));
        // A repeated request while already inhibited sends nothing more: the log below holds a
        // single Inhibit.
        inhibitor.setInhibited(true);
        inhibitor.setInhibited(false);
        ASSERT_TRUE(waitUntil([&]() { return saver.calls.size() == 2u; }));
        EXPECT_EQ(saver.calls[0], QStringLiteral("Inhibit VELMORANT (A node camera is on screen)"));
        // 41 is the first cookie the fake returned.
        EXPECT_EQ(saver.calls[1], QStringLiteral("UnInhibit 41"));
        EXPECT_FALSE(inhibitor.isInhibited());

        // Left while the answer is on its way: the cookie goes back as soon as it arrives.
        inhibitor.setInhibited(true);
        // calls[2] is the Inhibit whose reply was still pending; the UnInhibit with 42 shows the
        // cookie is released once that reply lands.
        inhibitor.setInhibited(false);
        ASSERT_TRUE(waitUntil([&]() { return saver.calls.size() == 4u; }));
        EXPECT_EQ(saver.calls[3], QStringLiteral("UnInhibit 42"));

        // Destroyed while inhibiting: the display may sleep again.
        inhibitor.setInhibited(true);
        ASSERT_TRUE(waitUntil([&]() { return inhibitor.isInhibited(); }));
    }
    // This wait runs after the block's end has destroyed the inhibitor, so calls[4] is the last
    // Inhibit and calls[5] its release.
    ASSERT_TRUE(waitUntil([&]() { return saver.calls.size() == 6u; }));
    EXPECT_EQ(saver.calls[5], QStringLiteral("UnInhibit 43"));
}

TEST(ScreenSaverInhibitorTest, WithoutAServiceOrABusNothingHappens)
{
    TestSessionBus bus;
    ASSERT_FALSE(bus.address.isEmpty()) << "dbus-daemon did not start";
    // No service is registered on this bus, so the Inhibit call fails and the inhibitor must stay
    // uninhibited after 200 ms of events.
    ScreenSaverInhibitor withoutService(bus.connect(QStringLiteral("studio")));
    withoutService.setInhibited(true);
    pumpEvents(200);
    EXPECT_FALSE(withoutService.isInhibited());
    withoutService.setInhibited(false);

    // A connection name that was never connected gives an unusable QDBusConnection, and
    // setInhibited must not inhibit on it.
    ScreenSaverInhibitor withoutBus(QDBusConnection(QStringLiteral("no-such-connection")));
    withoutBus.setInhibited(true);
    pumpEvents(20);
    EXPECT_FALSE(withoutBus.isInhibited());
}

}  // namespace
}  // namespace vlm::app

#include "screen_saver_inhibitor_test.moc"
