/*
 * Renders the main panel, the node panel and a grid of stream viewports at set widths, in English
 * and Thai, and saves each as a PNG under the build directory. Pictures come from a Python MJPEG
 * server started on a loopback port and from a ServedFolder holding one still JPEG. Each panel
 * gets a hand-built CameraStateFixture state and no-op actions. It is then shown, left to settle
 * and resized to the height its layout asks for before it is grabbed.
 */
#include "camera_state_fixture.h"
#include "l10n/app_localizations.h"
#include "support/served_folder.h"
#include "support/wait_until.h"
#include "theme/app_theme.h"
#include "views/screens/camera/output/program_stream_viewport.h"
#include "views/screens/camera/panels/main_panel.h"
#include "views/screens/camera/panels/node_panel.h"

#include <QBuffer>
#include <QDir>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace vlm::app {
namespace {

using test::CameraStateFixture;

const QString kScreenshots = QStringLiteral(VELMORANT_BUILD_DIR "/screenshots/camera_panels");

// Encodes a 320x180 (16:9) frame of one colour as JPEG bytes, used both as MJPEG frames and as the
// snapshot file.
QByteArray solidJpeg(QColor colour)
{
    QImage image(320, 180, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

// An endless MJPEG stream per picture on a loopback port.
class SolidMjpegServer {
public:
    // Writes one frame file per colour into a temporary folder, starts the server script on that
    // folder and reads the port from the first line it prints.
    SolidMjpegServer()
    {
        for (const auto& [name, colour] : {std::pair{"red", QColor(220, 40, 60)}, std::pair{"blue", QColor(40, 90, 220)}}) {
            // The server serves /<name> from <name>.jpg; the ".mjpg" in the name makes the address MJPEG.
            QFile file(_frames.filePath(QString::fromLatin1(name) + QStringLiteral(".mjpg.jpg")));
            file.open(QIODevice::WriteOnly);
            file.write(solidJpeg(colour));
        }
        _server.start(QStringLiteral("python3"),
                      {QStringLiteral(VELMORANT_SOURCE_DIR "/tests/integration/program/solid_mjpeg_server.py"),
                       _frames.path()});
        // The wait has a 10000 timeout; if the line does not start with "PORT " the port stays 0,
        // which the test asserts against.
        test::waitUntil([this] { return _server.canReadLine(); }, 10000);
        const QByteArray line = _server.readLine().trimmed();
        // For example, "PORT 8123" gives 8123 through mid(5).
        _port = line.startsWith("PORT ") ? line.mid(5).toInt() : 0;
    }
    // Kills the server and waits for it, so the process does not outlive the test.
    ~SolidMjpegServer()
    {
        _server.kill();
        _server.waitForFinished();
    }
    std::string url(const char* name, const char* userInfo = "") const
    {
        return std::string("http://") + userInfo + "127.0.0.1:" + std::to_string(_port) + "/" + name + ".mjpg";
    }
    int port() const { return _port; }

private:
    QTemporaryDir _frames;
    QProcess _server;
    int _port = 0;
};

// Returns false if the grab is empty, the folder cannot be made or the file cannot be written.
bool saveShot(QWidget& widget, const QString& name)
{
    const QImage shot = widget.grab().toImage();
    return !shot.isNull() && QDir().mkpath(kScreenshots) && shot.save(kScreenshots + QStringLiteral("/") + name);
}

// The height the layout needs at that width: the 16:9 pictures grow with the width.
void fitHeight(QWidget& widget, int width)
{
    // Takes the larger of the size hint and the layout's height-for-width, so the widget grows as
    // its pictures do.
    widget.resize(width, std::max(widget.sizeHint().height(), widget.layout()->totalHeightForWidth(width)));
}

// Applies the app theme and fixes the width, then fits the height twice. The first fit is before
// showing. The second follows a long event pump in which frames can arrive and sizes change, and a
// shorter pump then repaints at the final size.
void showAndSettle(QWidget& widget, int width)
{
    AppTheme::adoptWindow(&widget);
    widget.setFixedWidth(width);
    fitHeight(widget, width);
    widget.show();
    test::pumpEvents(2500);
    fitHeight(widget, width);
    test::pumpEvents(300);
}

// Every action present, so the buttons show as the manager gives them.
MainPanelActions idleActions()
{
    MainPanelActions actions;
    actions.onRefreshDiscovery = []() {};
    actions.onSelectNode = [](const std::string&) {};
    actions.onPairNode = [](const LocalCameraNode&) {};
    actions.onAddByCode = []() {};
    actions.onUnpairNode = [](const LocalCameraNode&) {};
    actions.onSelectRemoteCamera = [](const std::string&, const std::string&) {};
    actions.onSetMic = [](const std::string&, bool) {};
    actions.onSetPreview = [](const std::string&, bool) {};
    actions.onSetLive = [](const std::string&, bool) {};
    actions.onCutToProgram = [](const std::string&) {};
    return actions;
}

// Builds a studio with a local device camera and four nodes. Stage streams red, is on program, and
// has live and mic on. Booth streams blue through an address with credentials, has a second
// camera, has preview on and is selected. Lobby is unpaired, and roof was last seen 12000 ms
// before the fixture's clock. Booth's name holds markup to show how it renders.
CameraStateFixture studioState(const SolidMjpegServer& mjpeg)
{
    CameraStateFixture fixture;
    fixture.addLocalCamera("local-cam", "Desk camera");
    LocalCameraNode& stage = fixture.node("stage", "10.0.0.5");
    stage.name = "Stage left";
    stage.cameras.front().streamUrl = mjpeg.url("red");
    stage.liveEnabled = true;
    stage.micEnabled = true;
    fixture.state.programNodeId = "stage";
    LocalCameraNode& booth = fixture.node("booth", "10.0.0.6");
    booth.name = "Booth <i>x</i>";
    booth.cameras.front().streamUrl = mjpeg.url("blue", "admin:s3cret@");
    booth.cameras.push_back(CameraStateFixture::camera("booth-wide", "Wide"));
    booth.previewEnabled = true;
    fixture.state.selectedNodeId = "booth";
    LocalCameraNode& lobby = fixture.node("lobby", "10.0.0.7");
    lobby.name = "Lobby";
    lobby.isPaired = false;
    LocalCameraNode& roof = fixture.node("roof", "10.0.0.8");
    roof.name = "Roof";
    roof.lastSeenMs = CameraStateFixture::kNow - 12000;
    return fixture;
}

// For each language, overrides the active locale and renders the main panel at 1000 and 700
// pixels, the node panel at 700 and the viewport grid at 1300, then resets the locale at the end.
TEST(CameraPanelsScreenshots, PanelsAndViewportsInEnglishAndThai)
{
    SolidMjpegServer mjpeg;
    ASSERT_NE(mjpeg.port(), 0);
    test::ServedFolder http;
    ASSERT_TRUE(http.error().isEmpty());
    ASSERT_TRUE(http.write(QStringLiteral("snap.jpg"), solidJpeg(QColor(40, 170, 90))));
    for (const auto& [language, locale] : {std::pair{"en", QLocale::English}, std::pair{"th", QLocale::Thai}}) {
        AppLocalizations::overrideActiveLocale(QLocale(locale));
        const QString suffix = QStringLiteral("_%1.png").arg(QString::fromLatin1(language));
        CameraStateFixture fixture = studioState(mjpeg);
        for (const int width : {1000, 700}) {
            // A plain label fills the panel's card slot, with a minimum height so the slot shows
            // in the shot.
            auto* card = new QLabel(QStringLiteral("(local camera card)"));
            card->setMinimumHeight(60);
            MainPanel panel(idleActions(), card);
            panel.setCameraState(fixture.state);
            showAndSettle(panel, width);
            EXPECT_TRUE(saveShot(panel, QStringLiteral("main_panel_%1").arg(width) + suffix));
        }

        // A node-role state paired to a named main, with one camera streaming red and local
        // preview on.
        CameraStateFixture node;
        node.state.role = LocalCameraRole::node;
        node.state.pairingCode = "482913";
        node.state.localNodeName = "Stage left";
        node.state.localCameras = {CameraStateFixture::camera("cam-1", "Front")};
        node.state.localCameras.front().streamUrl = mjpeg.url("red");
        node.state.pairedControllerId = "main-7";
        node.state.pairedControllerName = "Studio Main";
        node.state.localPreviewEnabled = true;
        NodePanelActions nodeActions;
        nodeActions.onRegenerateCode = []() {};
        nodeActions.onForgetMain = []() {};
        NodePanel nodePanel(nodeActions, new QLabel(QStringLiteral("(local camera card)")));
        nodePanel.setCameraState(node.state);
        showAndSettle(nodePanel, 700);
        EXPECT_TRUE(saveShot(nodePanel, QStringLiteral("node_panel") + suffix));

        QWidget table;
        auto* grid = new QGridLayout(&table);
        // Makes a row camera of the given kind; only device cameras get a device id.
        auto source = [](const std::string& url, LocalCameraSourceKind kind = LocalCameraSourceKind::externalStream) {
            LocalCameraSource camera = CameraStateFixture::camera("row", "Row camera");
            camera.streamUrl = url;
            camera.kind = kind;
            camera.deviceId = kind == LocalCameraSourceKind::deviceCamera ? "front" : "";
            return camera;
        };
        // Covers the viewport's source cases: local and remote device cameras, blank and malformed
        // addresses, RTSP, a snapshot address with a query, a live MJPEG stream and a video file
        // the served folder does not hold.
        const struct {
            const char* label;
            LocalCameraSource camera;
            bool isLocal;
        } rows[] = {
            {"local device camera, idle", source("", LocalCameraSourceKind::deviceCamera), true},
            {"remote device camera", source("", LocalCameraSourceKind::deviceCamera), false},
            {"blank URL", source(""), false},
            {"foo", source("foo"), false},
            {"rtsp", source("rtsp://cam.local:554/live"), false},
            {"snapshot", source(http.url(QStringLiteral("snap.jpg?a=1")).toStdString()), false},
            {"MJPEG", source(mjpeg.url("blue")), false},
            {"video 404", source(http.url(QStringLiteral("missing.mp4")).toStdString()), false},
        };
        int index = 0;
        for (const auto& row : rows) {
            auto* cell = new QWidget(&table);
            auto* column = new QVBoxLayout(cell);
            column->addWidget(new QLabel(QString::fromLatin1(row.label), cell));
            // Local rows are inactive and remote rows active; every row shares the same node name,
            // title, status label and accent.
            auto* viewport = new ProgramStreamViewport(
                {.active = !row.isLocal,
                 .camera = row.camera,
                 .nodeName = QStringLiteral("Stage left"),
                 .title = QStringLiteral("Row camera"),
                 .isLocal = row.isLocal,
                 .canWatch = true,
                 .statusLabel = QStringLiteral("Preview"),
                 .accent = QColor(0xFF6C5CE7)},
                cell);
            // 300x169 is close to 16:9. Cells are placed four to a row, so index 5 goes to row 1,
            // column 1.
            viewport->setFixedSize(300, 169);
            column->addWidget(viewport);
            grid->addWidget(cell, index / 4, index % 4);
            ++index;
        }
        showAndSettle(table, 1300);
        EXPECT_TRUE(saveShot(table, QStringLiteral("viewport_table") + suffix));
    }
    // Clears the override so that later tests run in the default locale.
    AppLocalizations::overrideActiveLocale(std::nullopt);
}

}  // namespace
}  // namespace vlm::app
