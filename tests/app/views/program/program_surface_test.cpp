/*
 * Checks how the program view turns a camera source and its latest frame into what a video surface
 * draws, and how those choices show up in rendered frames. Table-driven cases call
 * VideoSurfaceLook::of directly with a VideoSurfaceInput, an optional SourceFrame and a
 * Thai-language flag, then inspect the chosen kind, texts, colours and pill. Other tests
 * hand-build a look and paint it with paintVideoSurface to check where the pill lands. The rest
 * render whole frames through ProgramScene, mutate its snapshot, and compare pixels between
 * renders or against fixed colours and positions.
 */
#include "program_scene.h"

#include "views/program/render/video_surface.h"

#include <QPainter>

#include <optional>
#include <vector>

namespace vlm::app::test {
namespace {

using Kind = VideoSurfaceLook::Kind;
using Status = SourceFrame::Status;

// Accent colours for the surface input; the pill cases show a red accent reads as LIVE and a teal
// one as PVW.
constexpr QRgb kRedAccent = 0xFFFF4757;
constexpr QRgb kTealAccent = 0xFF00CEC9;

// Builds one fixed camera (id "c1", device "video0") so only the address and kind vary between
// cases; the device id is what a local device key is made from.
LocalCameraSource sourceOf(std::string url, LocalCameraSourceKind kind = LocalCameraSourceKind::externalStream)
{
    LocalCameraSource source;
    source.id = "c1";
    source.name = "Stage left";
    source.streamUrl = std::move(url);
    source.kind = kind;
    source.deviceId = "video0";
    return source;
}

// One row of the picture-choice table: an empty source means nothing is selected, and an empty
// frame is passed on as a null pointer, meaning no frame has arrived yet.
struct SurfaceCase {
    const char* name;
    std::optional<LocalCameraSource> source;
    bool isLocal;
    bool active;
    std::optional<SourceFrame> frame;
    Kind kind;
    // The placeholder's subtitle or the signal card's status line.
    QString text;
};

// The address is looked at before the source kind, so a device camera that also carries an MJPEG
// address is treated as that stream; the padded address in the first row also shows surrounding
// spaces are ignored.
TEST(ProgramSurface, PicksThePictureByAddressThenKind)
{
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::green);
    const SourceFrame showing{Status::picture, picture, {}};
    const auto device = LocalCameraSourceKind::deviceCamera;
    const std::vector<SurfaceCase> cases = {
        {"an MJPEG address wins over the device", sourceOf(" http://n:47502/cam.mjpeg ", device), true, true, showing,
         Kind::picture, {}},
        {"MJPEG without a frame yet", sourceOf("http://n/cam.mjpg"), false, true, std::nullopt, Kind::stateIcon, {}},
        {"snapshot loading", sourceOf("http://n/snapshot.jpg"), false, true, SourceFrame{Status::snapshotLoading, {}, {}},
         Kind::dark, {}},
        {"snapshot failed", sourceOf("http://n/snapshot.jpg"), false, true,
         SourceFrame{Status::snapshotUnavailable, {}, {}}, Kind::placeholder, "Snapshot unavailable"},
        {"video loading", sourceOf("http://n/show.mp4"), false, true, SourceFrame{Status::streamLoading, {}, {}},
         Kind::placeholder, "Loading stream"},
        {"video failed", sourceOf("http://n/show.mp4"), false, true, SourceFrame{Status::streamUnavailable, {}, {}},
         Kind::placeholder, "Stream unavailable"},
        {"video address unparsable", sourceOf("http://n/show.mp4"), false, true,
         SourceFrame{Status::streamInvalid, {}, {}}, Kind::placeholder, "Invalid stream URL"},
        {"video playing", sourceOf("rtmp://n/live/show"), false, true, showing, Kind::picture, {}},
        {"own device opening", sourceOf("", device), true, true, SourceFrame{Status::deviceOpening, {}, {}},
         Kind::signalCard, "Opening device camera"},
        {"own device failed", sourceOf("", device), true, true, SourceFrame{Status::deviceFailed, {}, {}},
         Kind::signalCard, "Camera preview unavailable"},
        {"own device failed with a reason", sourceOf("", device), true, true,
         SourceFrame{Status::deviceFailed, {}, "Camera is busy"}, Kind::signalCard, "Camera is busy"},
        {"own device inactive", sourceOf("", device), true, false, showing, Kind::signalCard, "Standby"},
        {"own device showing", sourceOf("", device), true, true, showing, Kind::picture, {}},
        {"another device's camera, active", sourceOf("", device), false, true, std::nullopt, Kind::signalCard,
         "Preview active from device camera"},
        {"another device's camera, idle", sourceOf("", device), false, false, std::nullopt, Kind::signalCard,
         QString::fromUtf8("Device camera — No stream URL")},
        {"no source", std::nullopt, false, true, std::nullopt, Kind::placeholder, "No source selected"},
        {"no address, active", sourceOf("  "), false, true, std::nullopt, Kind::placeholder,
         "Preview active. Waiting for stream URL."},
        {"rtsp, active", sourceOf("rtsp://n/stream"), false, true, std::nullopt, Kind::placeholder,
         "Preview enabled. No stream URL yet."},
        {"rtsp, idle", sourceOf("rtsp://n/stream"), false, false, std::nullopt, Kind::placeholder, "No stream URL"},
    };
    // Each row runs against the same teal accent and the title "Stage left", which is why every
    // placeholder's title is checked against that string.
    for (const SurfaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The seventh positional flag asks for a status pill; the pill tests below show it decides
        // whether a pill appears at all.
        const VideoSurfaceInput input{c.source, c.isLocal, c.active, QColor::fromRgba(kTealAccent), "Stage left",
                                      true, false, true};
        // The final false selects English texts; Thai is covered in its own tests.
        const VideoSurfaceLook look = VideoSurfaceLook::of(input, c.frame ? &*c.frame : nullptr, false);
        EXPECT_EQ(look.kind, c.kind);
        if (c.kind == Kind::placeholder) {
            EXPECT_EQ(look.placeholder.subtitle, c.text);
            EXPECT_EQ(look.placeholder.title, "Stage left");
        }
        if (c.kind == Kind::signalCard) {
            EXPECT_EQ(look.signal.status, c.text);
        }
        if (c.kind == Kind::picture) {
            // Equal cache keys show the look carries the frame's own image data rather than a
            // redrawn copy.
            EXPECT_EQ(look.picture.cacheKey(), picture.cacheKey());
        }
    }
}

// Each MJPEG connection state picks its own glyph, with no frame picture to show.
TEST(ProgramSurface, MotionJpegStatesShowTheCameraWidgetsIcons)
{
    const LocalCameraSource source = sourceOf("http://n/cam.mjpeg");
    const VideoSurfaceInput input{source, false, true, QColor::fromRgba(kTealAccent), "Cam", false, false, true};
    const std::vector<std::pair<Status, GlyphIcon::Kind>> cases = {{Status::connecting, GlyphIcon::Kind::sensors},
                                                                   {Status::failed, GlyphIcon::Kind::videocamOff},
                                                                   {Status::undecodable, GlyphIcon::Kind::brokenImage}};
    for (const auto& [status, icon] : cases) {
        const SourceFrame frame{status, {}, {}};
        EXPECT_EQ(VideoSurfaceLook::of(input, &frame, false).stateIcon, icon);
    }
}

// An unavailable stream switches the placeholder to a fixed error red, while a stream still
// loading keeps the source's accent.
TEST(ProgramSurface, FailedStreamsAndDevicesTakeTheErrorColour)
{
    const SourceFrame failedStream{Status::streamUnavailable, {}, {}};
    const VideoSurfaceInput video{sourceOf("http://n/a.m3u8"), false, true, QColor::fromRgba(kTealAccent), "V",
                                  true, false, true};
    EXPECT_EQ(VideoSurfaceLook::of(video, &failedStream, false).placeholder.color.rgba(), 0xFFFF6B6Bu);
    const SourceFrame loading{Status::streamLoading, {}, {}};
    EXPECT_EQ(VideoSurfaceLook::of(video, &loading, false).placeholder.color.rgba(), kTealAccent);
}

// Expected pill for an accent and activity: the label, its colour, and whether it is drawn as
// recording.
struct PillCase {
    QRgb accent;
    bool active;
    bool thai;
    QString label;
    QRgb colour;
    bool isRecording;
};

// Active sources take their label from the accent and keep its colour; inactive ones read IDLE in
// one fixed grey, whatever the accent, and are not recording.
TEST(ProgramSurface, StatusPillNamesLivePreviewOrIdle)
{
    const std::vector<PillCase> cases = {
        {kRedAccent, true, false, "LIVE", kRedAccent, true},
        {kTealAccent, true, false, "PVW", kTealAccent, true},
        {kRedAccent, false, false, "IDLE", 0xFF6B6F84, false},
        {kTealAccent, false, false, "IDLE", 0xFF6B6F84, false},
        {kRedAccent, true, true, QString::fromUtf8("สด"), kRedAccent, true},
        {kTealAccent, true, true, QString::fromUtf8("พรีวิว"), kTealAccent, true},
        {kRedAccent, false, true, QString::fromUtf8("ว่าง"), 0xFF6B6F84, false},
    };
    for (const PillCase& c : cases) {
        SCOPED_TRACE(c.label.toStdString());
        const VideoSurfaceInput input{sourceOf("http://n/cam.mjpeg"), false, c.active, QColor::fromRgba(c.accent),
                                      "Cam", false, true, true};
        // No frame is passed, so the pill depends only on the input and the language flag.
        const auto look = VideoSurfaceLook::of(input, nullptr, c.thai);
        ASSERT_TRUE(look.pill.has_value());
        EXPECT_EQ(look.pill->label, c.label);
        EXPECT_EQ(look.pill->color.rgba(), c.colour);
        EXPECT_EQ(look.pill->isRecording, c.isRecording);
    }
    // The same input with the pill flag off yields no pill at all.
    const VideoSurfaceInput quiet{sourceOf("http://n/cam.mjpeg"), false, true, QColor::fromRgba(kRedAccent), "Cam",
                                  false, false, true};
    EXPECT_FALSE(VideoSurfaceLook::of(quiet, nullptr, false).pill.has_value());
}

// A silent source replaces its pill with "No picture" followed by its title, coloured
// kNoPictureColour and never recording.
TEST(ProgramSurface, ASilentSourceSaysNoPictureInPlaceOfItsPill)
{
    struct SilenceCase {
        const char* name;
        bool isSilent;
        bool active;
        bool showStatus;
        bool marksSilence;
        bool thai;
        // Empty for no pill.
        QString label;
    };
    // The marked cell gets the label with the pill flag off because marksSilence is set; "on air"
    // has neither flag and so gets none; a source with pictures shows LIVE even when marksSilence
    // is set.
    const std::vector<SilenceCase> cases = {
        {"live and silent", true, true, true, false, false, QStringLiteral("No picture · Cam")},
        {"live and silent, Thai", true, true, true, false, true, QString::fromUtf8("ไม่มีภาพ · Cam")},
        {"idle and silent", true, false, true, false, false, QStringLiteral("No picture · Cam")},
        {"a marked cell", true, false, false, true, false, QStringLiteral("No picture · Cam")},
        {"on air", true, true, false, false, false, QString()},
        {"live with pictures", false, true, true, true, false, QStringLiteral("LIVE")},
    };
    for (const SilenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        VideoSurfaceInput input{sourceOf("http://n/cam.mjpeg"), false, c.active, QColor::fromRgba(kRedAccent),
                                "Cam", false, c.showStatus, true};
        input.marksSilence = c.marksSilence;
        // A solid picture frame, so the silence flag is the only thing that changes between rows.
        SourceFrame frame = ProgramScene::solidFrame(kGreen);
        frame.isSilent = c.isSilent;
        const VideoSurfaceLook look = VideoSurfaceLook::of(input, &frame, c.thai);
        // The last picture stays under the mark.
        EXPECT_EQ(look.kind, Kind::picture);
        ASSERT_EQ(look.pill.has_value(), !c.label.isEmpty());
        if (!look.pill)
            continue;
        EXPECT_EQ(look.pill->label, c.label);
        if (c.isSilent) {
            EXPECT_FALSE(look.pill->isRecording);
            EXPECT_EQ(look.pill->color.rgba(), VideoSurfaceLook::kNoPictureColour);
        }
    }
}

// When the pill is too long to fit beside the reserved controls it drops by pillRowDrop, and with
// a drop of 0 it stays in the row, shortened.
TEST(ProgramSurface, APillKeepsClearOfTheControlsInItsRow)
{
    // A tile 160 px wide whose two toggles keep 62 px at the right of the pill's row.
    constexpr int kReserve = 62;
    // Height of the band beside the controls that a dropped pill moves below.
    constexpr int kDrop = 30;
    struct PillCase {
        const char* name;
        QString label;
        // 0 where the surface has no room under the controls.
        int drop;
        bool underTheControls;
    };
    const std::vector<PillCase> cases = {
        {"a short pill beside them", QStringLiteral("IDLE"), kDrop, false},
        {"a long pill under them", QStringLiteral("No picture · Stage left camera"), kDrop, true},
        {"a long pill cut short beside them on a low surface", QStringLiteral("No picture · Stage left camera"), 0,
         false},
    };
    for (const PillCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A dark look with no picture isolates the pill as the only painted detail.
        VideoSurfaceLook look;
        look.kind = Kind::dark;
        look.pill = StatusPillLook{false, c.label, Qt::yellow};
        look.pillRowReserve = kReserve;
        look.pillRowDrop = c.drop;
        QImage canvas(160, 90, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::black);
        {
            QPainter painter(&canvas);
            paintVideoSurface(painter, QRectF(canvas.rect()), look, 0);
        }
        const auto paintedIn = [&](const QRect& box) {
            // The bottom centre is taken as the background because no pill reaches it.
            const QRgb background = canvas.pixel(canvas.width() / 2, canvas.height() - 2);
            for (int y = box.top(); y <= box.bottom(); ++y)
                for (int x = box.left(); x <= box.right(); ++x)
                    if (canvas.pixel(x, y) != background)
                        return true;
            return false;
        };
        // Nothing of the pill lands where the controls sit.
        EXPECT_FALSE(paintedIn(QRect(canvas.width() - kReserve - 8, 0, kReserve, kDrop)));
        // The box at (8, 8) is the pill's first row and the one 30 px lower its dropped row;
        // exactly one of them must hold ink.
        EXPECT_EQ(paintedIn(QRect(8, 8, 20, 10)), !c.underTheControls);
        EXPECT_EQ(paintedIn(QRect(8, 8 + kDrop, 20, 10)), c.underTheControls);
    }
}

// Renders a live side-by-side scene before and after marking both cameras silent, once as the
// monitor sees it and once as the frame that goes on air.
TEST(ProgramSurface, SilentCamerasAreMarkedOnTheMonitorAndNeverOnAir)
{
    for (const bool isMonitor : {true, false}) {
        SCOPED_TRACE(isMonitor ? "monitor" : "on air");
        ProgramScene scene(kRed);
        scene.snapshot.state.programLayoutMode = CameraPresetLayoutMode::sideBySide;
        scene.snapshot.programLive = true;
        scene.snapshot.showsStatusPill = isMonitor;
        const QImage withPictures = scene.frame();
        // Sources are keyed by their address, so flagging the entries for both colours silences
        // the program and its cell.
        for (const QRgb colour : {kRed, kGreen})
            scene.snapshot.sources[QString::fromStdString(ProgramScene::urlOf(colour))].isSilent = true;
        const QImage silent = scene.frame();
        // The marks sit in the top-left corners of the program (left) and of its cell (right).
        const auto differs = [&](int x0) {
            // An 80 by 40 patch from y 16, where a mark would be drawn.
            for (int y = 16; y < 56; ++y)
                for (int x = x0; x < x0 + 80; ++x)
                    if (silent.pixel(x, y) != withPictures.pixel(x, y))
                        return true;
            return false;
        };
        EXPECT_EQ(differs(16), isMonitor);
        EXPECT_EQ(differs(660), isMonitor);
        if (!isMonitor) {
            // On air, silence must not change a single pixel.
            EXPECT_EQ(silent, withPictures);
        }
    }
}

TEST(ProgramSurface, ThaiTextsOfTheCards)
{
    // A local device camera that is not active reads as standby.
    const VideoSurfaceInput idle{sourceOf("", LocalCameraSourceKind::deviceCamera), true, false,
                                 QColor::fromRgba(kRedAccent), "Cam", true, false, true};
    EXPECT_EQ(VideoSurfaceLook::of(idle, nullptr, true).signal.status, QString::fromUtf8("พร้อมรอ"));
    // The same camera seen from another device falls back to the device-camera text.
    const VideoSurfaceInput remote{sourceOf("", LocalCameraSourceKind::deviceCamera), false, false,
                                   QColor::fromRgba(kRedAccent), "Cam", true, false, true};
    EXPECT_EQ(VideoSurfaceLook::of(remote, nullptr, true).signal.status,
              QString::fromUtf8("กล้องของเครื่อง — ไม่มี URL สตรีม"));
    // These stay English in both languages.
    const VideoSurfaceInput rtsp{sourceOf("rtsp://n/s"), false, true, QColor::fromRgba(kRedAccent), "Cam",
                                 true, false, true};
    EXPECT_EQ(VideoSurfaceLook::of(rtsp, nullptr, true).placeholder.subtitle, "Preview enabled. No stream URL yet.");
}

// Frames are shared under one key: the trimmed address where there is one, a "device:" key only
// for the local device, and an empty key for RTSP addresses and sources with neither.
TEST(ProgramSurface, SourceKeysShareOneEntryPerAddressOrDevice)
{
    const auto device = LocalCameraSourceKind::deviceCamera;
    EXPECT_EQ(sourceKeyFor(sourceOf("  http://n/cam.mjpeg "), false), "http://n/cam.mjpeg");
    EXPECT_EQ(sourceKeyFor(sourceOf("http://n/cam.mjpeg", device), true), "http://n/cam.mjpeg");
    EXPECT_EQ(sourceKeyFor(sourceOf("", device), true), "device:video0");
    EXPECT_EQ(sourceKeyFor(sourceOf("", device), false), "");
    EXPECT_EQ(sourceKeyFor(sourceOf("rtsp://n/s"), false), "");
    EXPECT_EQ(sourceKeyFor(sourceOf(""), false), "");
}

// The scene is green, so the only strongly red pixels can come from the red LIVE pill.
TEST(ProgramSurface, TheProgramCameraCarriesThePillOnTheMonitorOnlyAndCellsNever)
{
    for (const bool isMonitor : {true, false}) {
        ProgramScene scene(kGreen);
        scene.snapshot.state.programLayoutMode = CameraPresetLayoutMode::sideBySide;
        scene.snapshot.programLive = true;
        scene.snapshot.showsStatusPill = isMonitor;
        const QImage frame = scene.frame();
        auto hasRed = [&frame](int x0, int y0) {
            for (int y = y0; y < y0 + 40; ++y)
                for (int x = x0; x < x0 + 80; ++x) {
                    const QColor c = frame.pixelColor(x, y);
                    // Red above 200 with green below 140 tells the pill apart from the green
                    // picture.
                    if (c.red() > 200 && c.green() < 140)
                        return true;
                }
            return false;
        };
        // The LIVE pill in the program camera's top-left corner of the monitor's picture, never
        // in a frame that goes on air; the cell (green too) has none.
        EXPECT_EQ(hasRed(16, 16), isMonitor) << isMonitor;
        EXPECT_FALSE(hasRed(660, 16)) << isMonitor;
    }
}

// A failed source still draws its dark card with the red accent's icon, not an empty frame.
TEST(ProgramSurface, FailedSourcesDrawTheirCardOnAir)
{
    ProgramScene scene(kRed);
    scene.snapshot.sources[QString::fromStdString(ProgramScene::urlOf(kRed))] = SourceFrame{Status::failed, {}, {}};
    const QImage frame = scene.frame();
    // The dark panel with the accent's icon at its centre.
    EXPECT_EQ(frame.pixel(200, 600), 0xFF101216u);
    bool hasIcon = false;
    // A 60 px square around the frame's centre, where the icon sits.
    for (int y = 330; y < 390; ++y)
        for (int x = 610; x < 670; ++x)
            hasIcon = hasIcon || frame.pixelColor(x, y).red() > 120;
    EXPECT_TRUE(hasIcon);
}

TEST(ProgramSurface, PicturesCoverTheirAreaCroppedAndCentred)
{
    // Three upright stripes, 300 x 100: covering 1280 x 720 scales them to 2160 wide and
    // crops 440 from each side, so the stripes meet at x 280 and 1000.
    QImage stripes(300, 100, QImage::Format_RGB32);
    for (int x = 0; x < 300; ++x)
        for (int y = 0; y < 100; ++y)
            stripes.setPixel(x, y, x < 100 ? kRed : x < 200 ? kGreen : kBlue);
    ProgramScene scene(kRed);
    scene.snapshot.sources[QString::fromStdString(ProgramScene::urlOf(kRed))] =
        SourceFrame{Status::picture, stripes, {}};
    const QImage frame = scene.frame();
    // Each seam is sampled 12 px to either side, clear of any blending where the scaled stripes
    // meet.
    EXPECT_EQ(frame.pixel(268, 400), kRed);
    EXPECT_EQ(frame.pixel(292, 400), kGreen);
    EXPECT_EQ(frame.pixel(988, 400), kGreen);
    EXPECT_EQ(frame.pixel(1012, 400), kBlue);
}

// The empty program's hint as a small monitor shows it: its column spans most of the picture
// rather than a third of it, so its words are several pixels tall; on air nothing is written.
TEST(ProgramSurface, TheEmptyProgramsHintFillsASmallMonitor)
{
    ProgramScene scene;
    // Clearing both the program node and camera leaves the program empty, which draws the hint.
    scene.snapshot.state.programNodeId.reset();
    scene.snapshot.state.programCameraId.reset();
    // Returns the bounding box of every bright pixel in a small render, taken as the hint's text.
    const auto inkOf = [&](bool broadcastActive) {
        scene.snapshot.broadcastActive = broadcastActive;
        const QImage frame = scene.frame(1000, QSize(328, 184));
        QRect ink;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x)
                if (qGray(frame.pixel(x, y)) > 120)
                    ink |= QRect(x, y, 1, 1);
        return ink;
    };
    const QRect hint = inkOf(false);
    // Wider than half of 328 px shows the hint's column spans most of the small picture.
    EXPECT_GT(hint.width(), 328 / 2) << hint.width();
    // With a broadcast running, the empty program draws no text at all.
    EXPECT_TRUE(inkOf(true).isEmpty());
}

}  // namespace
}  // namespace vlm::app::test
