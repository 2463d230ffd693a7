/*
 * Writes a matrix of PNG screenshots, one set in English and one in Thai. It covers lower-third
 * styles, scoreboard styles, the ticker, the social overlay, standby, clocks, logos, picture
 * overlays, bursts and grain. Each is drawn through `ProgramRenderer::renderFrame` over a gradient
 * camera picture. `withPicture` turns any graphics snapshot into a Main whose live program is a
 * local camera with that picture. `logoPicture` makes lettered tiles, `textsFor` picks the
 * strings, and `save` names and writes each file. Only the lower-third and scoreboard shots are
 * checked to differ from the blank frame; the others are saved for viewing.
 */
#include "graphics_frame.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLinearGradient>

namespace vlm::app {
namespace {

using test::kNow;

// Output folder under the build directory given by the build's `VELMORANT_BUILD_DIR` macro.
const QString kFolder = QStringLiteral(VELMORANT_BUILD_DIR "/screenshots/program_graphics");

// The renderer's broadcast frame of a Main whose program camera shows a still picture with
// dark and light parts, so dark and light graphics both show.
QImage withPicture(const ProgramSnapshot& graphics, std::int64_t timeMs)
{
    // Built once on first use and shared by every later call. The gradient runs from a dark blue
    // through a light tan to a dark green, so both light and dark graphics show.
    static const QImage camera = [] {
        QImage picture(1280, 720, QImage::Format_RGB32);
        QPainter painter(&picture);
        QLinearGradient sky(0, 0, 1280, 720);
        sky.setColorAt(0, QColor(0x4a, 0x6f, 0x8f));
        sky.setColorAt(0.6, QColor(0xc8, 0xb0, 0x90));
        sky.setColorAt(1, QColor(0x30, 0x38, 0x30));
        painter.fillRect(picture.rect(), sky);
        return picture;
    }();
    // The snapshot is copied, then set so the renderer shows a local program camera: Main role,
    // live and local. The program node matches the local node, and the program camera id matches
    // the only source.
    ProgramSnapshot snapshot = graphics;
    snapshot.isMain = true;
    snapshot.programLive = true;
    snapshot.programIsLocal = true;
    LocalCameraVmState& state = snapshot.state;
    state.role = LocalCameraRole::main;
    state.localNodeId = "main-node";
    LocalCameraSource source;
    source.id = "cam";
    source.name = "Camera";
    source.streamUrl = "http://127.0.0.1:9/cam.mjpeg";
    state.localCameras = {source};
    state.programNodeId = "main-node";
    state.programCameraId = "cam";
    // Keyed by the same URL as `source.streamUrl`, so the renderer finds the gradient as that
    // camera's current picture.
    snapshot.sources.insert(QStringLiteral("http://127.0.0.1:9/cam.mjpeg"),
                            SourceFrame{SourceFrame::Status::picture, camera, {}});
    return ProgramRenderer::renderFrame(snapshot, QSize(test::kFrameWidth, test::kFrameHeight), timeMs);
}

// A 120 × 120 tile in `colour` with one bold white 80-pixel letter centred on it. It is used as
// team logos, custom logos and picture overlays.
QImage logoPicture(QRgb colour, const QString& letter)
{
    QImage picture(120, 120, QImage::Format_ARGB32_Premultiplied);
    picture.fill(colour);
    QPainter painter(&picture);
    painter.setPen(Qt::white);
    QFont font;
    font.setPixelSize(80);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(picture.rect(), Qt::AlignCenter, letter);
    return picture;
}

struct Texts {
    std::string host;
    std::string onAir;
    std::string longTitle;
    std::string teamA;
    std::string teamB;
    std::string longTeam;
    std::string title;
    std::string ticker;
    std::string caption;
};

// Fills `Texts` by aggregate initialisation. The strings must stay in the order of the struct's
// fields, from host to caption.
Texts textsFor(bool thai)
{
    if (thai)
        return {"ชื่อผู้ดำเนินรายการ", "ออกอากาศ", "แขกรับเชิญพิเศษจากกรุงเทพมหานคร รายการสดทุกคืนวันศุกร์และวันเสาร์",
                "สิงห์", "เสือ", "ทีมฟุตบอลสโมสรกรุงเทพมหานครยูไนเต็ด", "เกม 1",
                "ข่าวด่วน: ถ่ายทอดสดคอนเสิร์ตคืนนี้ เริ่มสองทุ่มตรง ติดตามได้ทุกช่องทาง",
                "คืนนี้เล่นสดทั้งคืน มาร่วมสนุกกันนะ"};
    return {"Host name", "On air", "Special guest from the other side of the city, live every Friday night",
            "Lions", "Tigers", "Metropolitan United Football Club Reserves", "Game 1 · Set 2",
            "Breaking: the concert goes live tonight at eight, on every channel, with a second stage after midnight",
            "Live all night long, come and join the party with the whole crew"};
}

void save(const QImage& frame, const QString& name, const QString& language)
{
    // The file is `<name>_<language>.png` in `kFolder`. An ASSERT in this helper only returns from
    // `save`, so the test goes on with the next shot after a failed write.
    ASSERT_TRUE(frame.save(kFolder + u'/' + name + u'_' + language + QStringLiteral(".png"))) << name.toStdString();
}

TEST(GraphicsScreenshots, MatrixInEnglishAndThai)
{
    // `mkpath` creates the folder and any missing parents, and succeeds when it already exists.
    ASSERT_TRUE(QDir().mkpath(kFolder));
    for (const bool thai : {false, true}) {
        const QString language = thai ? QStringLiteral("th") : QStringLiteral("en");
        const Texts texts = textsFor(thai);
        // Frame with no graphics, used to check that each lower-third and scoreboard shot drew
        // something.
        const QImage blank = withPicture(ProgramSnapshot{}, kNow);

        const std::vector<std::pair<LowerThirdStyle, QString>> styles = {{LowerThirdStyle::bar, QStringLiteral("bar")},
                                                                         {LowerThirdStyle::boxed, QStringLiteral("boxed")},
                                                                         {LowerThirdStyle::minimal, QStringLiteral("minimal")},
                                                                         {LowerThirdStyle::gradient, QStringLiteral("gradient")}};
        for (const auto& [style, name] : styles) {
            ProgramSnapshot snapshot;
            snapshot.thai = thai;
            // Three accent values times one and two lines make six captions per style. Ids run
            // "0a", "0b" up to "2b".
            const std::vector<std::int64_t> accents = {0, 0xFFFFFFFF, 0xFF141414};
            for (std::size_t index = 0; index < accents.size(); ++index) {
                for (const bool twoLines : {false, true}) {
                    ProgramLowerThird item;
                    item.id = std::to_string(index) + (twoLines ? "b" : "a");
                    item.title = texts.host;
                    item.subtitle = twoLines ? texts.onAir : "";
                    item.style = style;
                    item.accentColor = accents[index];
                    // Index 0, 1 and 2 give offsetX -1, 0 and 1: left, centre and right. One-line
                    // captions sit at offsetY -1, two-line ones at -0.35.
                    item.offsetX = -1.0 + double(index);
                    item.offsetY = twoLines ? -0.35 : -1.0;
                    snapshot.state.programFx.lowerThirds.push_back(item);
                }
            }
            // A seventh caption whose title and subtitle are both the long text, placed lower at
            // offsetY 0.6.
            ProgramLowerThird longOne;
            longOne.id = "long";
            longOne.title = texts.longTitle;
            longOne.subtitle = texts.longTitle;
            longOne.style = style;
            longOne.offsetY = 0.6;
            snapshot.state.programFx.lowerThirds.push_back(longOne);
            const QImage frame = withPicture(snapshot, kNow);
            EXPECT_NE(frame, blank);
            save(frame, QStringLiteral("lower_thirds_") + name, language);
        }

        // Five styles, each with short and long team names, give ten scoreboard shots per
        // language.
        const std::vector<std::pair<ScoreboardStyle, QString>> boards = {
            {ScoreboardStyle::pill, QStringLiteral("pill")},           {ScoreboardStyle::boxScore, QStringLiteral("box")},
            {ScoreboardStyle::broadcast, QStringLiteral("broadcast")}, {ScoreboardStyle::esports, QStringLiteral("esports")},
            {ScoreboardStyle::minimal, QStringLiteral("minimal")}};
        for (const auto& [style, name] : boards) {
            for (const bool longNames : {false, true}) {
                ProgramSnapshot snapshot;
                ProgramFx& fx = snapshot.state.programFx;
                fx.scoreboardEnabled = true;
                fx.scoreboardStyle = style;
                fx.scoreboardOffsetY = -0.6;
                fx.scoreboardTitle = texts.title;
                fx.teamAScore = 3;
                fx.teamBScore = 12;
                // The long-names case pairs a very long team A name with a team B name of only two
                // spaces. It also sets team A's colour and has no logos.
                if (longNames) {
                    fx.teamAName = texts.longTeam;
                    fx.teamBName = "  ";
                    fx.teamAColor = 0xFFFFFFFF;
                } else {
                    fx.teamAName = texts.teamA;
                    fx.teamBName = texts.teamB;
                    fx.teamALogoPath = "/logos/a.png";
                    fx.teamBLogoPath = "/logos/b.png";
                    // Pictures are keyed by the same paths as the logo fields, which is how the
                    // scoreboard finds them.
                    snapshot.pictures.insert(QStringLiteral("/logos/a.png"), logoPicture(0xFFD35400, QStringLiteral("L")));
                    snapshot.pictures.insert(QStringLiteral("/logos/b.png"), logoPicture(0xFF16A085, QStringLiteral("T")));
                }
                const QImage frame = withPicture(snapshot, kNow);
                EXPECT_NE(frame, blank);
                save(frame, QStringLiteral("scoreboard_%1_%2").arg(name, longNames ? QStringLiteral("long") : QStringLiteral("short")),
                     language);
            }
        }

        ProgramSnapshot ticker;
        ticker.state.programFx.tickerEnabled = true;
        ticker.state.programFx.tickerText = texts.ticker;
        // The ticker starts at `kNow` and is shot 2.5 s later.
        ticker.animation.tickerStartMs = kNow;
        save(withPicture(ticker, kNow + 2500), QStringLiteral("ticker"), language);

        for (const bool rail : {true, false}) {
            ProgramSnapshot social;
            ProgramFx& fx = social.state.programFx;
            fx.tiktokEnabled = true;
            fx.tiktokHandle = "studio";
            // The caption is repeated twice so the text runs long.
            fx.tiktokCaption = texts.caption + " " + texts.caption;
            fx.tiktokActionRail = rail;
            save(withPicture(social, kNow + 1000), rail ? QStringLiteral("social_rail") : QStringLiteral("social_plain"),
                 language);
        }

        for (const bool counting : {true, false}) {
            ProgramSnapshot standby;
            standby.thai = thai;
            standby.state.programFx.standbyEnabled = true;
            // A countdown 90.5 s ahead for one shot. The headline shot sets the end to 0 instead.
            standby.state.programFx.standbyCountdownEndMs = counting ? kNow + 90'500 : 0;
            // A burst started 600 ms before the shot, so it is in flight.
            standby.animation.bursts = {{1, QStringLiteral("🎉"), kNow - 600}};
            save(withPicture(standby, kNow), counting ? QStringLiteral("standby_countdown") : QStringLiteral("standby_headline"),
                 language);
        }

        // Clock mode, then two countdowns 11.2 s and 10.4 s from `kNow`. They differ only in time
        // left; the file names record the colour each is expected to show.
        const std::vector<std::pair<QString, std::pair<ProgramClockMode, std::int64_t>>> clocks = {
            {QStringLiteral("clock"), {ProgramClockMode::clock, 0}},
            {QStringLiteral("countdown_black"), {ProgramClockMode::countdown, kNow + 11'200}},
            {QStringLiteral("countdown_red"), {ProgramClockMode::countdown, kNow + 10'400}}};
        for (const auto& [name, mode] : clocks) {
            ProgramSnapshot clock;
            clock.state.programFx.clockMode = mode.first;
            clock.state.programFx.countdownEndMs = mode.second;
            save(withPicture(clock, kNow), name, language);
        }

        // No custom path, a path present in `pictures`, and a path with no picture.
        const std::vector<std::pair<QString, std::string>> logos = {{QStringLiteral("logo_app"), ""},
                                                                    {QStringLiteral("logo_custom"), "/logos/a.png"},
                                                                    {QStringLiteral("logo_unreadable"), "/logos/broken.png"}};
        for (const auto& [name, path] : logos) {
            ProgramSnapshot logo;
            logo.state.programFx.logoEnabled = true;
            logo.state.programFx.logoCustomPath = path;
            // The same picture is inserted in all three cases, so only the chosen path differs
            // between the shots.
            logo.pictures.insert(QStringLiteral("/logos/a.png"), logoPicture(0xFFD35400, QStringLiteral("L")));
            save(withPicture(logo, kNow), name, language);
        }

        ProgramSnapshot pictures;
        for (int index = 0; index < 3; ++index) {
            ProgramImageOverlay overlay;
            overlay.id = std::to_string(index);
            overlay.path = "/pictures/" + overlay.id + ".png";
            // Overlays 0, 1 and 2 sit at offsets -0.4, -0.2 and 0 on both axes, a diagonal from
            // upper left to the centre.
            overlay.offsetX = overlay.offsetY = -0.4 + 0.2 * index;
            pictures.state.programFx.imageOverlays.push_back(overlay);
            // Each overlay gets a 320 × 180 tile in red, green or blue, numbered 1 to 3, under its
            // own path.
            pictures.pictures.insert(QString::fromStdString(overlay.path),
                                     logoPicture(std::array<QRgb, 3>{0xFFC0392B, 0xFF27AE60, 0xFF2980B9}[index],
                                                 QString::number(index + 1))
                                         .scaled(320, 180));
        }
        save(withPicture(pictures, kNow), QStringLiteral("pictures"), language);

        ProgramSnapshot burst;
        // Two bursts started 700 ms and 300 ms before the shot, so both are on screen at once.
        burst.animation.bursts = {{3, QStringLiteral("🔥"), kNow - 700}, {4, QStringLiteral("❤️"), kNow - 300}};
        save(withPicture(burst, kNow), QStringLiteral("burst"), language);

        ProgramSnapshot grain;
        grain.state.programFx.grainEnabled = true;
        // Grain is shot at an offset of 123 ms from `kNow`.
        save(withPicture(grain, kNow + 123), QStringLiteral("grain"), language);
    }
}

}  // namespace
}  // namespace vlm::app
