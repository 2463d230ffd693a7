/*
 * Runs appctl on the real decks with a generated two-second WAV and with a file that is not audio.
 * It loads and plays deck A, checks that the unplayable file is reported by name while deck A
 * keeps its track, and checks that a speed set on deck B ends up in the saved preferences.
 */
#include "support/appctl_process.h"

#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace vlm::test {
namespace {

using Json = nlohmann::json;

// Two seconds of a 48 kHz stereo sine.
bool writeShortTone(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // 96000 frames at 48 kHz make the two seconds that later show as durationSec 2.0.
    const quint32 frames = 96000;
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    // The RIFF size counts the 36 header bytes after this field plus the data: 36 + 96000 * 4 =
    // 384036.
    out << quint32(36 + frames * 4);
    out.writeRawData("WAVEfmt ", 8);
    // A 16-byte PCM fmt chunk: 2 channels, 48000 Hz, byte rate 48000 * 4 = 192000, 4 bytes per
    // frame and 16 bits per sample.
    out << quint32(16) << quint16(1) << quint16(2) << quint32(48000) << quint32(192000) << quint16(4) << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(frames * 4);
    for (quint32 frame = 0; frame < frames; ++frame) {
        // A 440 Hz tone at amplitude 8000, with the same sample on both channels.
        const auto sample = static_cast<qint16>(8000 * std::sin(2 * M_PI * 440.0 * frame / 48000.0));
        out << sample << sample;
    }
    return out.status() == QDataStream::Ok;
}

Json trackJson(const QString& id, const QString& path)
{
    return {{"id", id.toStdString()}, {"title", id.toStdString()}, {"filePath", path.toStdString()}};
}

TEST(AppctlDj, DecksLoadPlayAndSaveThroughTheDriver)
{
    QTemporaryDir files;
    const QString tone = files.filePath(QStringLiteral("tone.wav"));
    ASSERT_TRUE(writeShortTone(tone));
    const QString notAudio = files.filePath(QStringLiteral("x.mp3"));
    {
        QFile file(notAudio);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a song\n");
    }
    // On the real decks: without the test runner's mark the bridge uses the host.
    AppctlProcess appctl({QStringLiteral("env"), QStringLiteral("-u"), QStringLiteral("VELMORANT_UNDER_TEST_RUNNER")});
    ASSERT_TRUE(appctl.isStarted());
    const Json initial = appctl.state("dj");
    ASSERT_TRUE(initial.is_object());
    EXPECT_TRUE(initial["deckA"]["track"].is_null());
    EXPECT_EQ(initial["crossfade"], 0.5);

    EXPECT_TRUE(appctl.call("dj", "loadDeck", {{"deck", "A"}, {"track", trackJson("tone", tone)}}).contains("result"));
    EXPECT_TRUE(appctl.call("dj", "togglePlay", {{"deck", "A"}}).contains("result"));
    // Polls the state until playback has moved deck A's position past zero.
    const Json playing = appctl.stateWhen("dj", [](const Json& state) {
        return state.contains("deckA") && state["deckA"].value("positionSec", 0.0) > 0.0;
    });
    ASSERT_TRUE(playing["deckA"]["track"].is_object()) << playing.dump();
    EXPECT_EQ(playing["deckA"]["track"]["title"], "tone");
    EXPECT_EQ(playing["deckA"]["durationSec"], 2.0);
    EXPECT_GT(playing["deckA"]["positionSec"].get<double>(), 0.0);

    EXPECT_TRUE(appctl.call("dj", "loadDeck", {{"deck", "A"}, {"track", trackJson("bad", notAudio)}}).contains("result"));
    const Json refused =
        appctl.stateWhen("dj", [](const Json& state) { return !state.value("unplayableFile", Json()).is_null(); });
    // Only the file name is reported, and deck A keeps the track it already had.
    EXPECT_EQ(refused["unplayableFile"], "x.mp3");
    EXPECT_EQ(refused["deckA"]["track"]["title"], "tone");

    EXPECT_TRUE(appctl.call("dj", "setSpeed", {{"deck", "B"}, {"speed", 1.5}}).contains("result"));
    ASSERT_TRUE(appctl.process().finish(30000)) << appctl.process().errorOutput().toStdString();
    QFile file(appctl.preferencesPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const Json saved = Json::parse(file.readAll().toStdString());
    const Json settings = Json::parse(saved["dj_settings_json"].get<std::string>());
    EXPECT_EQ(settings["deckB"]["speed"], 1.5);
}

}  // namespace
}  // namespace vlm::test
