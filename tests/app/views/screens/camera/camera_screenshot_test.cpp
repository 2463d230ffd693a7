/*
 * Renders the node camera screen and the Main's connect sheet to PNG files in a child process,
 * once per language and pixel ratio. It then checks that the QR codes read from those images match
 * the pairing and join URIs the child prints. The child writes "key: value" lines to stdout. The
 * parent starts the child through runChildTest and parses those lines from the captured output.
 */
#include "camera_screen_fixture.h"

#include "services/camera/synthetic_camera_backend.h"
#include "services/mjpeg/local_camera_mjpeg_publisher.h"
#include "support/child_test_run.h"
#include "support/qr_reader.h"
#include "views/screens/camera/connect/connect_camera_sheet.h"
#include "views/screens/camera/connect/show_connect_camera_sheet.h"
#include "views/screens/camera/node/viewfinder.h"
#include "views/screens/camera/node_camera_screen.h"

#include <QDir>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

namespace vlm::app::test {
namespace {

using vlm::test::pumpEvents;
using vlm::test::waitUntil;

const QString kScreenshots = QStringLiteral(VELMORANT_BUILD_DIR "/screenshots");

// Saves a grab of the window as <name>_<LANGUAGE>_x<ratio>.png, for example
// node_unpaired_en_x2.png. It returns the path so the QR reader can open that file.
QString saved(QWidget& window, const QString& name)
{
    const QString path = kScreenshots + QStringLiteral("/%1_%2_x%3.png")
                                            .arg(name, qEnvironmentVariable("LANGUAGE"))
                                            .arg(window.devicePixelRatio());
    EXPECT_TRUE(window.grab().save(path));
    return path;
}

// Run in a child on its own X server, in its language and pixel ratio.
TEST(CameraScreenshotChild, DISABLED_Render)
{
    // The DISABLED_ prefix keeps this test out of ordinary runs. It does its work only when the
    // parent test below starts it by name.
    ASSERT_TRUE(QDir().mkpath(kScreenshots));
    SyntheticCameraBackend backend;
    {
        // The node fixture lives in its own scope, so its window, view models and transport are
        // gone before the Main fixture is built.
        CameraScreenFixture node(LocalCameraRole::node, &backend);
        node.viewModel->publisher().setPreferredPort(0);
        node.change({.localNodeName = std::string("Cam A"), .nodeNameConfigured = true,
                     .isTransportRunning = true, .connectivityHintVisible = true});
        auto* screen = new NodeCameraScreen(node.providers, &node.window, &node.audio);
        screen->resize(node.window.size());
        screen->show();
        // Waits for the synthetic camera's first frame, so the screenshot shows a picture and not
        // a placeholder.
        ASSERT_TRUE(waitUntil([&]() { return screen->viewfinder()->isShowingPicture(); }, 15000));
        pumpEvents(300);
        const QString unpaired = saved(node.window, QStringLiteral("node_unpaired"));
        // The parent compares this URI line with the QR read from the image just saved.
        std::printf("pairing-uri: %s\n", node.viewModel->state().localPairingTicket()->toUri().c_str());
        std::printf("pairing-qr: %s\n", qPrintable(vlm::test::qrCodesIn(unpaired)));
        // A pairing its Main never confirmed: back on the card, saying so.
        node.change({.pairingTimedOut = true});
        pumpEvents(300);
        saved(node.window, QStringLiteral("node_pairing_timed_out"));
        // Cleared again so the paired shot below does not also carry the timeout.
        node.change({.pairingTimedOut = false});

        node.change({.pairedControllerId = std::string("main-1"),
                     .pairedControllerName = std::string("Studio Main"),
                     .localPreviewEnabled = true,
                     .localLiveEnabled = true,
                     .localMicEnabled = true});
        pumpEvents(300);
        saved(node.window, QStringLiteral("node_paired_live"));
        // Deleted while the fixture's view models still exist.
        delete screen;
    }
    {
        CameraScreenFixture main(LocalCameraRole::main);
        showConnectCameraSheet(&main.window, *main.viewModel);
        // The join QR can only show once the view model holds a join token.
        ASSERT_TRUE(waitUntil([&]() { return !main.viewModel->state().joinToken.empty(); }));
        LocalCameraNode found = heardNode("cam-7", "10.77.0.7");
        found.name = "Stage left";
        // Heard at the fixture clock's current time, so the sheet treats the node as recent and
        // lists it.
        found.lastSeenMs = main.camera.monotonicMs;
        RemoteNodeMap nodes;
        nodes.upsert(found);
        main.change({.remoteNodes = nodes});
        pumpEvents(300);
        const QString sheet = saved(main.window, QStringLiteral("connect_sheet"));
        std::printf("join-uri: %s\n", main.viewModel->state().controllerJoinTicket()->toUri().c_str());
        std::printf("join-qr: %s\n", qPrintable(vlm::test::qrCodesIn(sheet)));
    }
}

TEST(CameraScreenshots, NodeScreenAndConnectSheetReadBackTheirTickets)
{
    // Each run is a language plus a QT_SCALE_FACTOR value. The second English run renders at twice
    // the pixel ratio.
    const struct {
        QString language;
        QString scale;
    } runs[] = {{QStringLiteral("en"), QStringLiteral("1")},
                {QStringLiteral("th"), QStringLiteral("1")},
                {QStringLiteral("en"), QStringLiteral("2")}};
    for (const auto& run : runs) {
        SCOPED_TRACE((run.language + QStringLiteral(" x") + run.scale).toStdString());
        // A fresh home directory for each run keeps one child's saved settings out of the next.
        QTemporaryDir home;
        QString output;
        const int code = vlm::test::runChildTest(
            {.filter = QStringLiteral("CameraScreenshotChild.DISABLED_Render"),
             .home = home.path(),
             .language = run.language,
             .adjust = [scale = run.scale](QProcessEnvironment& environment) {
                 environment.insert(QStringLiteral("QT_SCALE_FACTOR"), scale);
             }},
            &output);
        EXPECT_EQ(code, 0) << output.toStdString();
        // Takes the text after "key: " up to the end of that line; for example, "join-uri: X\n…"
        // gives X. An absent key yields an empty string, which the checks below catch.
        const auto valueOf = [&output](const QString& key) {
            return output.section(key + QStringLiteral(": "), 1).section(QLatin1Char('\n'), 0, 0).trimmed();
        };
        EXPECT_FALSE(valueOf(QStringLiteral("pairing-uri")).isEmpty()) << output.toStdString();
        // The QR read from the image must carry exactly the URI that the view model produced.
        EXPECT_EQ(valueOf(QStringLiteral("pairing-qr")), valueOf(QStringLiteral("pairing-uri")));
        EXPECT_FALSE(valueOf(QStringLiteral("join-uri")).isEmpty()) << output.toStdString();
        EXPECT_EQ(valueOf(QStringLiteral("join-qr")), valueOf(QStringLiteral("join-uri")));
    }
}

}  // namespace
}  // namespace vlm::app::test
