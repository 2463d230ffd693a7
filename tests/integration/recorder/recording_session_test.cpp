#include "recording_lines.h"
#include "recording_audio.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace vlm::testing {
namespace {

class RecordingSession : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(_home.isValid());
        _tone = makeMicrophoneTone(_home.path());
        ASSERT_FALSE(_tone.isEmpty()) << "sox could not make the microphone tone";
    }

    QTemporaryDir _home;
    QString _tone;
};

int indexOf(const std::vector<Json>& lines, const Json* line)
{
    return line == nullptr ? -1 : static_cast<int>(line - lines.data());
}

// The driver takes a line once the one before has ended: the start's call went out after the
// last reply printed before the start's, or after the driver's 0 when none was.
double sentAfter(const std::vector<Json>& lines, const Json* reply)
{
    double stamp = 0.0;
    for (const Json& line : lines) {
        if (&line == reply)
            break;
        if (line.contains("reply"))
            stamp = line["t"].get<double>();
    }
    return stamp;
}

// The file keeps the whole span between the replies of its start and its stop (the calls' nth);
// lost sound would make it shorter. It holds no more than the tap can have taken between the
// start's call and the stop's reply: the null device renders on the clock, and once held up
// it catches up at most 100 ms plus the block it was in before it starts a fresh schedule.
void expectCoversSpan(const QString& path, const std::vector<Json>& lines, int occurrence = 1)
{
    const Json* startReply = replyOf(lines, "start", occurrence);
    const Json* stopReply = replyOf(lines, "stop", occurrence);
    ASSERT_NE(startReply, nullptr);
    ASSERT_NE(stopReply, nullptr);
    const double stopped = (*stopReply)["t"].get<double>();
    const double span = (stopped - (*startReply)["t"].get<double>()) / 1000.0;
    const double tapped = (stopped - sentAfter(lines, startReply)) / 1000.0;
    const auto duration = runTool(QStringLiteral("soxi"), {QStringLiteral("-D"), path});
    ASSERT_TRUE(duration.hasRun) << duration.text.toStdString();
    EXPECT_GE(duration.text.toDouble(), span - 0.15) << "span " << span;
    EXPECT_LE(duration.text.toDouble(), tapped + 0.12) << "from the start's call " << tapped;
}

TEST_F(RecordingSession, StartWaitStopGivesTheEventSequenceAndAWellFormedFileOfTheMicrophone)
{
    const QDateTime before = QDateTime::currentDateTime();
    HostctlProcess host(_home.path(), _tone);
    ASSERT_TRUE(host.isStarted());
    // The listing before the start marks when its call went out.
    host.call("recording", "listFiles");
    host.call("recording", "start");
    ASSERT_TRUE(host.waitForReply("start", 30000));
    const QDateTime started = QDateTime::currentDateTime();
    for (const auto& line : {wait(2500), call("stop"), wait(300), call("listFiles")}) {
        host.send(line);
    }
    ASSERT_EQ(host.finish(30000), 0) << host.standardError().toStdString();
    const auto& lines = host.lines();

    const Json* startReply = replyOf(lines, "start");
    const Json* stopReply = replyOf(lines, "stop");
    ASSERT_NE(startReply, nullptr);
    ASSERT_NE(stopReply, nullptr);
    EXPECT_EQ((*startReply)["result"], true);
    EXPECT_TRUE((*stopReply)["result"].is_null());

    // Everything the recording sent, and where the stop's reply fell among it.
    std::vector<Json> events;
    int eventsBeforeStopReply = 0;
    for (int index = 0; index < static_cast<int>(lines.size()); ++index) {
        const Json& line = lines[index];
        if (line.value("event", "") == "recording") {
            events.push_back(line["data"]);
            if (index < indexOf(lines, stopReply)) {
                ++eventsBeforeStopReply;
            }
        }
    }
    ASSERT_GE(events.size(), 8u);
    // The start names the file it writes.
    const Json startState = events[0];
    EXPECT_EQ(startState.value("type", ""), "state");
    EXPECT_EQ(startState.value("isRecording", false), true);
    const auto end = events.end();
    EXPECT_EQ(*(end - 3), (Json{{"type", "state"}, {"isRecording", false}}));
    EXPECT_EQ(*(end - 2), (Json{{"type", "level"}, {"left", 0.0}, {"right", 0.0}}));
    EXPECT_EQ(*(end - 1), (Json{{"type", "filesChanged"}}));
    EXPECT_LE(eventsBeforeStopReply, static_cast<int>(events.size()) - 3)
        << "the stop's events must come after its reply";

    // The start adds the tap before the microphone user, and how long the host's thread takes
    // between the two is the scheduler's: the program bus is silent until then, the level that
    // holds the microphone's first samples and the next one its filter's settling, and from
    // there on the tone runs to the stop.
    std::vector<int> seconds;
    std::vector<Json> levelEvents;
    for (auto event = events.begin() + 1; event != end - 3; ++event) {
        const std::string type = (*event)["type"];
        if (type == "elapsed") {
            ASSERT_TRUE((*event)["seconds"].is_number_integer());
            seconds.push_back((*event)["seconds"]);
        } else if (type == "level") {
            levelEvents.push_back(*event);
        } else {
            ADD_FAILURE() << "unexpected event while recording: " << event->dump();
        }
    }
    const int levels = static_cast<int>(levelEvents.size());
    const double expectedPeak = kToneAmplitude * microphoneChainGain(kToneFrequency);
    const auto firstSounding = std::find_if(levelEvents.begin(), levelEvents.end(), [](const Json& level) {
        return level["left"].get<double>() != 0.0 || level["right"].get<double>() != 0.0;
    });
    ASSERT_GE(std::distance(firstSounding, levelEvents.end()), 3) << "the microphone never came on";
    for (auto level = firstSounding + 2; level != levelEvents.end(); ++level) {
        EXPECT_NEAR((*level)["left"].get<double>(), expectedPeak, expectedPeak * 0.12) << level->dump();
        EXPECT_NEAR((*level)["right"].get<double>(), expectedPeak, expectedPeak * 0.12) << level->dump();
    }
    const auto toneFrom = static_cast<std::size_t>(std::distance(levelEvents.begin(), firstSounding) + 2) * 4800;
    EXPECT_EQ(events[1], (Json{{"type", "elapsed"}, {"seconds", 0}}));

    const QStringList files = recordingFiles(_home.path());
    ASSERT_EQ(files.size(), 1);
    const QString name = QFileInfo(files[0]).fileName();
    const auto match = QRegularExpression(QStringLiteral("^velmorant_(\\d{8}_\\d{6})\\.wav$")).match(name);
    ASSERT_TRUE(match.hasMatch()) << name.toStdString();
    // Named for the local time of its start, in whole seconds: not before the test began, not
    // after the start's reply came back.
    const QDateTime named = QDateTime::fromString(match.captured(1), QStringLiteral("yyyyMMdd_HHmmss"));
    EXPECT_GE(before.addMSecs(-before.time().msec()).secsTo(named), 0);
    EXPECT_GE(named.secsTo(started), 0);

    const Json* listing = replyOf(lines, "listFiles", 2);
    ASSERT_NE(listing, nullptr);
    ASSERT_EQ((*listing)["result"].size(), 1u);
    EXPECT_EQ((*listing)["result"][0]["fileName"], name.toStdString());
    EXPECT_EQ((*listing)["result"][0]["filePath"], files[0].toStdString());
    EXPECT_EQ(startState.value("filePath", ""), files[0].toStdString());

    const QByteArray file = readFileBytes(files[0]);
    EXPECT_TRUE(isCompleteRecording(file)) << file.left(44).toHex().toStdString() << " size " << file.size();

    // An elapsed second for each whole second the file holds (after the start's own 0) and a
    // level for each tenth, however long a busy machine made the span.
    const qsizetype frames = (file.size() - 44) / 4;
    std::vector<int> expectedSeconds{0};
    for (int second = 0; second <= frames / 48000; ++second)
        expectedSeconds.push_back(second);
    EXPECT_EQ(seconds, expectedSeconds) << frames << " frames";
    EXPECT_EQ(levels, frames / 4800) << frames << " frames";

    // The driver's 2.5 s wait is a coarse timer that a busy machine stretches or shortens, so
    // the span is measured, not assumed.
    expectCoversSpan(files[0], lines);

    // The tone as the voice chain shapes it, the same on both sides of the mono microphone.
    const auto samples = stereoSamples(file);
    const double expected = kToneAmplitude * microphoneChainGain(kToneFrequency);
    const auto toneTo = static_cast<std::size_t>(frames);
    const double left = medianToneAmplitude(samples, 0, toneFrom, toneTo, kToneFrequency);
    const double right = medianToneAmplitude(samples, 1, toneFrom, toneTo, kToneFrequency);
    EXPECT_NEAR(20 * std::log10(left / expected), 0.0, 0.3) << left << " against " << expected;
    EXPECT_NEAR(20 * std::log10(right / expected), 0.0, 0.3) << right << " against " << expected;
}

TEST_F(RecordingSession, RepeatedStartAndIdleStopAreQuiet)
{
    HostctlProcess host(_home.path(), _tone);
    ASSERT_TRUE(host.isStarted());
    for (const auto& line : {call("stop"), wait(200), call("start"), call("start"), wait(300), call("stop"),
                             wait(200), call("stop"), wait(200)}) {
        host.send(line);
    }
    ASSERT_EQ(host.finish(30000), 0) << host.standardError().toStdString();
    const auto& lines = host.lines();
    EXPECT_EQ((*replyOf(lines, "start", 1))["result"], true);
    EXPECT_EQ((*replyOf(lines, "start", 2))["result"], true);

    const auto events = recordingEvents(lines);
    const auto count = [&events](const Json& wanted) {
        return std::count(events.begin(), events.end(), wanted);
    };
    EXPECT_EQ(std::count_if(events.begin(), events.end(),
                            [](const Json& event) { return event.value("type", "") == "state" && event.value("isRecording", false); }),
              1);
    EXPECT_EQ(count(Json{{"type", "state"}, {"isRecording", false}}), 1);
    EXPECT_EQ(count(Json{{"type", "filesChanged"}}), 1);
    // Start's own elapsed 0 and the writer's first pass: one start, two of them.
    EXPECT_EQ(count(Json{{"type", "elapsed"}, {"seconds", 0}}), 2);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), (Json{{"type", "filesChanged"}}));
    EXPECT_EQ(recordingFiles(_home.path()).size(), 1);
}

TEST_F(RecordingSession, TwoRecordingsWithinOneSecondGiveTwoCompleteFiles)
{
    HostctlProcess host(_home.path(), _tone);
    ASSERT_TRUE(host.isStarted());
    for (const auto& line : {call("start"), wait(350), call("stop"), call("start"), wait(350), call("stop")}) {
        host.send(line);
    }
    ASSERT_EQ(host.finish(30000), 0) << host.standardError().toStdString();
    const QStringList onDisk = recordingFiles(_home.path());
    ASSERT_EQ(onDisk.size(), 2) << onDisk.join(QLatin1Char(' ')).toStdString();

    // Each start names its file; each file holds its own span, so the first was not emptied by the second.
    QStringList files;
    for (const Json& event : recordingEvents(host.lines())) {
        if (event.value("type", "") == "state" && event.value("isRecording", false))
            files << QString::fromStdString(event.value("filePath", ""));
    }
    ASSERT_EQ(files.size(), 2);
    for (int index = 0; index < files.size(); ++index) {
        const QString& path = files[index];
        const QByteArray file = readFileBytes(path);
        EXPECT_TRUE(isCompleteRecording(file)) << path.toStdString();
        expectCoversSpan(path, host.lines(), index + 1);
        const auto samples = stereoSamples(file);
        EXPECT_GT(toneAmplitude(samples, 0, samples.size() / 4, samples.size() / 2, kToneFrequency), 0.1)
            << path.toStdString();
    }
}

TEST_F(RecordingSession, TheFileBeingWrittenIsNotDeletedAndKeepsItsWholeLength)
{
    HostctlProcess host(_home.path(), _tone);
    ASSERT_TRUE(host.isStarted());
    host.call("recording", "start");
    ASSERT_TRUE(host.waitForReply("start", 10000));
    host.send(wait(1000));
    host.call("recording", "listFiles");
    ASSERT_TRUE(host.waitForReply("listFiles", 10000));
    const Json* listing = replyOf(host.lines(), "listFiles");
    ASSERT_NE(listing, nullptr);
    ASSERT_EQ((*listing)["result"].size(), 1u);
    const std::string writing = (*listing)["result"][0]["filePath"];
    // By its listed path, and by another spelling of it.
    const QString folder = QFileInfo(QString::fromStdString(writing)).absolutePath();
    const std::string respelt = (folder + QStringLiteral("/./") + QFileInfo(QString::fromStdString(writing)).fileName()).toStdString();
    host.send(call("delete", {{"filePath", writing}}));
    host.send(call("delete", {{"filePath", respelt}}));
    for (const auto& line : {wait(1500), call("stop"), wait(300)})
        host.send(line);
    ASSERT_EQ(host.finish(30000), 0) << host.standardError().toStdString();
    const auto& lines = host.lines();
    ASSERT_NE(replyOf(lines, "delete", 1), nullptr);
    EXPECT_EQ((*replyOf(lines, "delete", 1))["result"], false);
    EXPECT_EQ((*replyOf(lines, "delete", 2))["result"], false);

    const QString path = QString::fromStdString(writing);
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_TRUE(isCompleteRecording(readFileBytes(path)));
    expectCoversSpan(path, lines);
}

}  // namespace
}  // namespace vlm::testing
