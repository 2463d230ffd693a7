#include "views/program/graphics/emoji_burst_overlay.h"
#include "views/program/program_snapshot_source.h"

#include "app/viewmodels/camera/program_scene_fixture.h"
#include "app/views/program/graphics/graphics_frame.h"
#include "support/wait_until.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace vlm::app::test {
namespace {

qint64 peakResidentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return 0;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray pngOf(QSize size, QRgb colour)
{
    QImage picture(size, QImage::Format_ARGB32);
    picture.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

// A PNG whose header claims 20000 x 20000 pixels in front of a tiny body.
QByteArray hugeHeaderPng()
{
    QByteArray bytes = pngOf(QSize(4, 4), 0xFFFF0000);
    const auto put = [&bytes](int offset, quint32 value) {
        for (int index = 0; index < 4; ++index)
            bytes[offset + index] = char((value >> (24 - 8 * index)) & 0xFF);
    };
    put(16, 20000);
    put(20, 20000);
    // The header's own checksum, so the size is what refuses it.
    quint32 crc = 0xFFFFFFFFu;
    for (int index = 12; index < 29; ++index) {
        crc ^= quint8(bytes[index]);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    put(29, ~crc);
    return bytes;
}

TEST(ProgramGraphicsSources, EmojiBurstsReachTheSnapshotNumberedAndLeaveAfterTheirTime)
{
    SceneMain main;
    ProgramSnapshotSource source(*main.viewModel);
    const std::int64_t before = QDateTime::currentMSecsSinceEpoch();
    main.viewModel->triggerEmojiBurst(" 🎉 ");
    main.viewModel->triggerEmojiBurst("❤️");
    ASSERT_TRUE(vlm::test::waitUntil([&] { return source.current()->animation.bursts.size() == 2; }));
    const auto bursts = source.current()->animation.bursts;
    EXPECT_EQ(bursts[0].number, 0);
    EXPECT_EQ(bursts[1].number, 1);
    EXPECT_EQ(bursts[0].emoji, QStringLiteral("🎉"));
    EXPECT_GE(bursts[0].startMs, before);
    EXPECT_LE(bursts[1].startMs, QDateTime::currentMSecsSinceEpoch());
    ASSERT_TRUE(vlm::test::waitUntil([&] { return source.current()->animation.bursts.empty(); },
                                     int(EmojiBurstOverlay::kDurationMs) + 2000));
    main.viewModel->triggerEmojiBurst("🔥");
    ASSERT_TRUE(vlm::test::waitUntil([&] { return source.current()->animation.bursts.size() == 1; }));
    EXPECT_EQ(source.current()->animation.bursts[0].number, 2);
}

// Bad picture files for every graphic that draws one, through the real picture cache: each
// draws the graphic's fallback and nothing is decoded at the size its header claims.
TEST(ProgramGraphicsSources, BadPictureFilesDrawTheFallbackOfEveryUse)
{
    QTemporaryDir folder;
    const QString good = folder.filePath(QStringLiteral("good.png"));
    writeFile(good, pngOf(QSize(64, 64), 0xFF2980B9));
    struct BadFile {
        const char* name;
        std::function<QString()> make;
    };
    const std::vector<BadFile> files = {
        {"empty", [&] { writeFile(folder.filePath(QStringLiteral("empty.png")), {}); return folder.filePath(QStringLiteral("empty.png")); }},
        {"truncated", [&] { writeFile(folder.filePath(QStringLiteral("cut.png")), pngOf(QSize(64, 64), 0xFF00FF00).left(60)); return folder.filePath(QStringLiteral("cut.png")); }},
        {"huge header", [&] { writeFile(folder.filePath(QStringLiteral("huge.png")), hugeHeaderPng()); return folder.filePath(QStringLiteral("huge.png")); }},
        {"text", [&] { writeFile(folder.filePath(QStringLiteral("text.png")), "just some words\n"); return folder.filePath(QStringLiteral("text.png")); }},
        {"directory", [&] { QDir().mkpath(folder.filePath(QStringLiteral("dir.png"))); return folder.filePath(QStringLiteral("dir.png")); }},
        {"missing", [&] { return folder.filePath(QStringLiteral("gone.png")); }},
    };
    struct Use {
        const char* name;
        std::function<void(ProgramFx&, const std::string&)> set;
    };
    const std::vector<Use> uses = {
        {"logo", [](ProgramFx& fx, const std::string& path) { fx.logoEnabled = true; fx.logoCustomPath = path; }},
        {"image overlay", [](ProgramFx& fx, const std::string& path) {
             ProgramImageOverlay overlay;
             overlay.id = "picture";
             overlay.path = path;
             fx.imageOverlays = {overlay};
         }},
        {"team logo", [](ProgramFx& fx, const std::string& path) {
             fx.scoreboardEnabled = true;
             fx.scoreboardStyle = ScoreboardStyle::esports;
             fx.teamALogoPath = path;
         }},
    };
    SceneMain main;
    ProgramSnapshotSource source(*main.viewModel);
    const qint64 peakBefore = peakResidentKb();
    for (const Use& use : uses) {
        for (const BadFile& file : files) {
            const QString bad = file.make();
            ProgramFx fx = main.state().programFx;
            use.set(fx, bad.toStdString());
            // The good picture rides along as the program image: once it has landed, the
            // bad one has been looked at too.
            fx.programImagePath = good.toStdString();
            LocalCameraVmStateChanges changes;
            changes.programFx = fx;
            main.viewModel->setState(main.state().copyWith(changes));
            ASSERT_TRUE(vlm::test::waitUntil([&] {
                const auto snapshot = source.current();
                return snapshot->state.programFx == fx && !snapshot->pictures.value(good).isNull();
            }, 5000)) << use.name << " " << file.name;
            const auto snapshot = source.current();
            EXPECT_TRUE(snapshot->pictures.value(bad).isNull()) << use.name << " " << file.name;

            ProgramSnapshot withBad = *snapshot;
            ProgramSnapshot without = *snapshot;
            use.set(without.state.programFx, "");
            EXPECT_EQ(renderGraphics(withBad, kNow), renderGraphics(without, kNow)) << use.name << " " << file.name;
        }
    }
    EXPECT_LT(peakResidentKb() - peakBefore, 100 * 1024);
}

}  // namespace
}  // namespace vlm::app::test
