/*
 * Tests how a node's camera stream publisher follows the role, the pairing, and the app's
 * visibility. NodeFixture builds a node view model on a recording transport with a chosen camera
 * backend, optionally storing a paired controller in preferences first. The tests then change the
 * role, send the app to the background, hide or minimise the window, or make publishing fail.
 * Afterwards they watch the publisher's streamUrl and controllerInUse, and the device camera
 * address in the last snapshot the transport recorded.
 */
#include "camera_test_support.h"
#include "services/camera/synthetic_camera_backend.h"
#include "services/mjpeg/local_camera_mjpeg_publisher.h"
#include "support/finish_task.h"
#include "viewmodels/camera/local_camera_store.h"
#include "views/screens/camera/node_camera_screen.h"

#include <QElapsedTimer>
#include <QWidget>

#include <QUrl>

namespace vlm::app::test {
namespace {

using vlm::test::finish;
using vlm::test::waitUntil;

// A backend that lists no devices and opens nothing, so every publish attempt fails to find a
// camera. listings counts the calls to devices.
class NoCameraBackend : public CameraBackend {
public:
    QList<CameraDeviceInfo> devices() override
    {
        ++listings;
        return {};
    }
    std::unique_ptr<CameraStream> open(const CameraDeviceInfo&, QSize, QString&) override { return nullptr; }
    // Every publish attempt lists the cameras afresh while there are none.
    int listings = 0;
};

// A node view model on a recording transport whose cameras come from the given backend.
struct NodeFixture {
    // When isPaired is set, the role and the paired controller's id, name, and token are written
    // before the view model is built, so loading reads them. The callback passed to the view model
    // ignores its argument.
    explicit NodeFixture(CameraBackend& backend, bool isPaired)
    {
        if (isPaired) {
            preferences.setString(LocalCameraStore::kRole, QStringLiteral("node"));
            preferences.setString(LocalCameraStore::kPairedControllerId, QStringLiteral("main-1"));
            preferences.setString(LocalCameraStore::kPairedControllerName, QStringLiteral("Studio"));
            preferences.setString(LocalCameraStore::kPairedControllerToken, QStringLiteral("token-1"));
        }
        LocalCameraEnvironment environment;
        environment.cameraBackend = &backend;
        viewModel = std::make_unique<LocalCameraViewModel>(transport, [](bool) {}, preferences, environment);
        // Loading is asynchronous, so the fixture waits for it before the tests use the view
        // model.
        EXPECT_TRUE(waitUntil([this]() { return viewModel->isLoaded(); }));
        // Tests must not depend on the well-known port being free.
        viewModel->publisher().setPreferredPort(0);
    }

    // The stream address the node announces for its device camera.
    std::string announcedStreamUrl() const
    {
        // Returns the stream address of the first device camera in the latest snapshot. Otherwise
        // it returns a bracketed marker, which differs from the empty address of an unannounced
        // stream.
        if (!transport.snapshot)
            return "<no snapshot>";
        for (const LocalCameraSource& camera : transport.snapshot->cameras) {
            if (camera.kind == LocalCameraSourceKind::deviceCamera)
                return camera.streamUrl;
        }
        return "<no device camera>";
    }

    // Adds up each matching entry's count rather than counting entries, so a line stored once with
    // a count of 3 counts as 3.
    int logCount(const std::string& text) const
    {
        int count = 0;
        for (const auto& entry : viewModel->state().logs)
            count += entry.text.find(text) != std::string::npos ? entry.count : 0;
        return count;
    }

    CountingPreferences preferences;
    RecordingTransport transport;
    std::unique_ptr<LocalCameraViewModel> viewModel;
};

// A role saved from an earlier launch does not start publishing, but choosing the node role now
// does. The address must then reach the snapshot, and switching to main must stop the stream and
// release the camera controller.
TEST(LocalCameraPublisherReconcile, PairedNodePublishesAndAnnouncesItsStreamUntilTheRoleChanges)
{
    SyntheticCameraBackend backend;
    NodeFixture node(backend, true);
    ASSERT_EQ(node.viewModel->state().pairedControllerId, std::optional<std::string>("main-1"));
    // Loading a saved role does not publish: only a role chosen this launch does.
    vlm::test::pumpEvents(200);
    EXPECT_FALSE(node.viewModel->publisher().streamUrl().has_value());

    finish(node.viewModel->setRole(LocalCameraRole::node));
    ASSERT_TRUE(waitUntil([&]() { return node.viewModel->publisher().streamUrl().has_value(); }));
    const QString url = *node.viewModel->publisher().streamUrl();
    // The preferred port is 0, so the port is chosen at bind time and only the scheme and host
    // prefix are checked.
    EXPECT_TRUE(url.startsWith(QStringLiteral("http://10.77.0.1:"))) << url.toStdString();
    ASSERT_TRUE(waitUntil([&]() { return node.announcedStreamUrl() == url.toStdString(); }))
        << node.announcedStreamUrl();

    finish(node.viewModel->setRole(LocalCameraRole::main));
    ASSERT_TRUE(waitUntil([&]() { return !node.viewModel->publisher().streamUrl().has_value(); }));
    EXPECT_EQ(node.viewModel->publisher().controllerInUse(), nullptr);
}

// Without a paired controller, the stream still starts but the announced address stays empty.
TEST(LocalCameraPublisherReconcile, UnpairedNodeKeepsItsStreamAddressToItself)
{
    SyntheticCameraBackend backend;
    NodeFixture node(backend, false);
    finish(node.viewModel->setRole(LocalCameraRole::node));
    ASSERT_TRUE(waitUntil([&]() { return node.viewModel->publisher().streamUrl().has_value(); }));
    vlm::test::pumpEvents(100);
    EXPECT_EQ(node.announcedStreamUrl(), "");
}

// Going to the background releases the controller and clears the announced address. After resume,
// a stream is announced again.
TEST(LocalCameraPublisherReconcile, BackgroundStopsTheStreamAndResumeBringsANewOne)
{
    SyntheticCameraBackend backend;
    NodeFixture node(backend, true);
    finish(node.viewModel->setRole(LocalCameraRole::node));
    ASSERT_TRUE(waitUntil([&]() { return !node.announcedStreamUrl().empty(); }));

    node.viewModel->nodeAppBackgrounded();
    ASSERT_TRUE(waitUntil([&]() { return node.viewModel->publisher().controllerInUse() == nullptr; }));
    EXPECT_EQ(node.announcedStreamUrl(), "");

    node.viewModel->reconcileAfterResume();
    ASSERT_TRUE(waitUntil([&]() { return !node.announcedStreamUrl().empty(); }));
    EXPECT_NE(node.viewModel->publisher().controllerInUse(), nullptr);
}

// Hiding or minimising the node window counts as going to the background, while losing the window
// focus does not.
TEST(LocalCameraPublisherReconcile, HiddenOrMinimisedNodeWindowIsTheBackgroundAndAFocusChangeIsNot)
{
    SyntheticCameraBackend backend;
    NodeFixture node(backend, true);
    // This reference is taken before the provider below moves the fixture's pointer away.
    LocalCameraViewModel& viewModel = *node.viewModel;
    ProviderContainer providers;
    // The factory moves the view model out of the fixture, so node.viewModel is empty afterwards
    // and the code below uses the reference taken above.
    providers.provide<LocalCameraViewModel>([&node](ProviderContainer&) { return std::move(node.viewModel); });
    QWidget window;
    // The screen is a child of the window, which owns and deletes it.
    auto* screen = new NodeCameraScreen(providers, &window);
    window.show();
    finish(viewModel.setRole(LocalCameraRole::node));
    ASSERT_TRUE(waitUntil([&]() { return !node.announcedStreamUrl().empty(); }));

    // Losing the focus changes nothing.
    QEvent deactivate(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(&window, &deactivate);
    vlm::test::pumpEvents(100);
    EXPECT_NE(viewModel.publisher().controllerInUse(), nullptr);

    struct Case {
        const char* name;
        std::function<void()> leave;
        std::function<void()> come;
    };
    const Case cases[] = {
        {"hidden", [&]() { window.hide(); }, [&]() { window.show(); }},
        {"minimised", [&]() { window.showMinimized(); }, [&]() { window.showNormal(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.leave();
        ASSERT_TRUE(waitUntil([&]() { return viewModel.publisher().controllerInUse() == nullptr; }));
        EXPECT_EQ(node.announcedStreamUrl(), "");
        c.come();
        ASSERT_TRUE(waitUntil([&]() { return !node.announcedStreamUrl().empty(); }));
        EXPECT_NE(viewModel.publisher().controllerInUse(), nullptr);
    }
    EXPECT_TRUE(screen->isVisible());
}

// With no camera, the failure line is logged once and publishing is retried every kRetryDelayMs
// milliseconds.
TEST(LocalCameraPublisherReconcile, FailedPublishIsLoggedOnceAndRetriedEveryThreeSeconds)
{
    NoCameraBackend backend;
    NodeFixture node(backend, true);
    finish(node.viewModel->setRole(LocalCameraRole::node));
    const std::string line = "Camera publish failed (camera-not-found); retrying.";
    ASSERT_TRUE(waitUntil([&]() { return node.logCount(line) == 1; }));
    // Each attempt lists devices once, so the listing count serves as the attempt count from the
    // first log on.
    const int attemptsAtFirstLog = backend.listings;
    QElapsedTimer sinceFirstLog;
    sinceFirstLog.start();
    // Two more attempts fail the same way and are not logged again; a loaded machine may only
    // make them later, so the spacing is checked from below.
    ASSERT_TRUE(waitUntil([&]() { return backend.listings - attemptsAtFirstLog >= 2; },
                          6 * LocalCameraPublisherReconciler::kRetryDelayMs));
    // Two retries after the first log cannot both happen within less than one retry delay, so only
    // this lower bound is checked.
    EXPECT_GE(sinceFirstLog.elapsed(), LocalCameraPublisherReconciler::kRetryDelayMs);
    EXPECT_EQ(node.logCount(line), 1);
    EXPECT_EQ(node.announcedStreamUrl(), "");
}

}  // namespace
}  // namespace vlm::app::test
