// CPU of the real host (velmorant-hostctl on the null devices, its channel hosts as the studio
// runs them) with nothing to do, with 1 and 8 live audio-only broadcast sessions publishing to
// nginx's RTMP module on loopback, and what a recording adds. The host's own CPU is read from its
// CPU clock, ffmpeg excluded; each case runs three times and the medians are compared.
//
// What a recording adds is measured over a host playing a silent track: there the render
// thread already runs, as it did at all times in hosts that never paused it, so the figure is
// the recorder's own cost (its writer, the microphone, the tap and the events). Over the idle
// host it also includes waking the render thread, which the idle host no longer runs; that is
// printed beside it.
//
// Set VELMORANT_BASELINE_HOSTCTL to another build's velmorant-hostctl to run it side by side,
// case by case in turns, and print the ratios.
//
// While anything can sound or the program bus has a listener the render thread wakes every 10 ms
// as a sound card would, so beside the figures stands the cost of a bare thread that only wakes
// every 10 ms, measured in the same window: on a virtual machine under load that cost alone can
// exceed the targets. Idle, the render thread sleeps.
#include "bench_support.h"
#include "support/rtmp_server.h"

#include "recorder/wav_writer.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr std::chrono::milliseconds kSettle(2000);
constexpr std::chrono::milliseconds kMeasureWindow(8000);
// What a recording adds is taken over short windows with and without it, in turns: this
// machine's cost of a wake-up drifts over tens of seconds, and turns see the same drift.
constexpr int kRecordingTurns = 8;
constexpr std::chrono::milliseconds kTurnSettle(500);
constexpr std::chrono::milliseconds kTurnWindow(1500);
constexpr int kReadyTimeoutMs = 20000;


// Longer than all the turns of a recording case, so the track plays throughout.
constexpr int kSilentTrackSeconds = 60;

// A stereo 48 kHz WAV of digital silence in folder; empty on failure. Silence keeps the output
// at zero, so the case's cost is the render thread running, not the sound it makes.
std::string silentTrack(const QTemporaryDir& folder)
{
    const QString path = folder.filePath(QStringLiteral("silence.wav"));
    const std::vector<std::int16_t> samples(std::size_t{48000} * 2 * kSilentTrackSeconds, 0);
    vlm::WavWriter writer;
    if (!writer.open(path, 48000, 2) || !writer.write(samples.data(), samples.size()) || !writer.finalize())
        return {};
    return path.toStdString();
}

QString ownHostctl()
{
    return QCoreApplication::applicationDirPath() + "/../bin/velmorant-hostctl";
}

std::string startCommand(int index, const std::string& serverUrl)
{
    const std::string id = "bench" + std::to_string(index);
    return R"({"channel":"broadcast","method":"start","args":{"channelId":")" + id + R"(","serverUrl":")" + serverUrl
        + R"(","streamKey":")" + id + R"(","bitrate":128}})" "\n";
}

// Lines of standard output that hold needle, such as state events saying LIVE.
int countLines(const QByteArray& output, const char* needle)
{
    return static_cast<int>(output.count(needle));
}

// One velmorant-hostctl on the null devices, fed commands in stages and watched by its output.
class BenchHost {
public:
    explicit BenchHost(const QString& hostctl)
    {
        _process.setProgram(hostctl);
        _process.setArguments({"--audio", "null"});
        _process.setProcessChannelMode(QProcess::SeparateChannels);
        _process.setStandardErrorFile(QProcess::nullDevice());
        _process.start();
    }

    ~BenchHost()
    {
        _process.closeWriteChannel();
        if (!_process.waitForFinished(30000))
            _process.kill();
        _process.waitForFinished();
    }

    bool isStarted() { return _process.waitForStarted(5000); }

    // Sends commands and waits for what they must print; when that does not come in time the
    // benchmark is skipped with `failure`.
    bool stage(benchmark::State& state, const std::string& commands,
               const std::vector<std::pair<const char*, int>>& needles, const char* failure)
    {
        _process.write(commands.c_str());
        if (waitFor(needles))
            return true;
        state.SkipWithError(failure);
        return false;
    }

    // The host's CPU over one window after the settling time, as a share of one core; the
    // window's length is added to `wall`.
    double cpuPercent(double& wall, std::chrono::milliseconds settle = kSettle,
                      std::chrono::milliseconds window = kMeasureWindow)
    {
        QThread::msleep(settle.count());
        const auto pid = static_cast<pid_t>(_process.processId());
        const double before = vlm::bench::processorSeconds(pid);
        const auto start = std::chrono::steady_clock::now();
        QThread::msleep(window.count());
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        wall += seconds;
        return (vlm::bench::processorSeconds(pid) - before) / seconds * 100.0;
    }

private:
    // Waits until the output holds each needle the given number of times, or the time is up.
    bool waitFor(const std::vector<std::pair<const char*, int>>& needles)
    {
        auto isReady = [&] {
            return std::all_of(needles.begin(), needles.end(),
                               [this](const auto& needle) { return countLines(_output, needle.first) >= needle.second; });
        };
        QDeadlineTimer ready(kReadyTimeoutMs);
        while (!isReady() && !ready.hasExpired()) {
            _process.waitForReadyRead(100);
            _output += _process.readAllStandardOutput();
        }
        return isReady();
    }

    QProcess _process;
    QByteArray _output;
};

constexpr const char* kRecordingStart = R"({"channel":"recording","method":"start"})" "\n";
constexpr const char* kRecordingStop = R"({"channel":"recording","method":"stop"})" "\n";

std::string playCommands(const std::string& track)
{
    return R"({"channel":"audio","method":"loadTrack","args":{"filePath":")" + track + R"("}})" "\n"
           R"({"channel":"audio","method":"play"})" "\n";
}

void measureHost(benchmark::State& state, const QString& hostctl, int sessions, vlm::test::RtmpServer* server)
{
    if (sessions > 0 && (!server || !server->isRunning())) {
        state.SkipWithError("needs nginx with the RTMP module");
        return;
    }
    for (auto _ : state) {
        BenchHost process(hostctl);
        if (!process.isStarted()) {
            state.SkipWithError(("cannot start " + hostctl.toStdString()).c_str());
            return;
        }
        std::string commands;
        for (int index = 0; index < sessions; ++index)
            commands += startCommand(index, server->serverUrl());
        if (!process.stage(state, commands, {{R"("state":"LIVE")", sessions}, {R"("reply")", sessions}},
                           "the host did not get ready (sessions live) in time"))
            return;
        double wall = 0.0;
        state.counters["host_cpu_pct"] = process.cpuPercent(wall);
        state.SetIterationTime(wall);
    }
}

// What a recording adds to a host, in one host: turns of a window without a recording and one
// with it; the median of the turns' differences. With `track`, the host plays it throughout.
void measureRecordingAdds(benchmark::State& state, const QString& hostctl, const std::string& track)
{
    for (auto _ : state) {
        BenchHost process(hostctl);
        if (!process.isStarted()) {
            state.SkipWithError(("cannot start " + hostctl.toStdString()).c_str());
            return;
        }
        int replies = 0;
        if (!track.empty()) {
            replies = 2;
            if (!process.stage(state, playCommands(track), {{R"("isPlaying":true)", 1}, {R"("reply")", replies}},
                               "the host did not play the track in time"))
                return;
        }
        double wall = 0.0;
        std::vector<double> differences;
        std::vector<double> without;
        for (int turn = 1; turn <= kRecordingTurns; ++turn) {
            without.push_back(process.cpuPercent(wall, kTurnSettle, kTurnWindow));
            if (!process.stage(state, kRecordingStart, {{R"("isRecording":true)", turn}, {R"("reply")", ++replies}},
                               "the recording did not start in time"))
                return;
            differences.push_back(process.cpuPercent(wall, kTurnSettle, kTurnWindow) - without.back());
            if (!process.stage(state, kRecordingStop, {{R"("isRecording":false)", turn}, {R"("reply")", ++replies}},
                               "the recording did not stop in time"))
                return;
        }
        state.counters["host_cpu_pct"] = vlm::bench::median(differences);
        state.counters["without_pct"] = vlm::bench::median(without);
        state.SetIterationTime(wall);
    }
}

// CPU of a thread that does nothing but sleep to the next 10 ms, over the measuring window.
void measureBareWakeUps(benchmark::State& state)
{
    for (auto _ : state) {
        double percent = 0.0;
        std::thread sleeper([&percent] {
            const double before = vlm::bench::threadProcessorSeconds();
            const auto start = std::chrono::steady_clock::now();
            auto next = start;
            while (next - start < kMeasureWindow) {
                next += std::chrono::milliseconds(10);
                std::this_thread::sleep_until(next);
            }
            const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            percent = (vlm::bench::threadProcessorSeconds() - before) / wall * 100.0;
        });
        sleeper.join();
        state.SetIterationTime(std::chrono::duration<double>(kMeasureWindow).count());
        state.counters["host_cpu_pct"] = percent;
    }
}

// Keeps the median host CPU of every benchmark, by name.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median" && !run.error_occurred) {
                for (const auto& [counter, value] : run.counters)
                    medians[{run.run_name.function_name, counter}] = value.value;
            }
        }
    }

    double median(const std::string& name, const std::string& counter = "host_cpu_pct") const
    {
        const auto found = medians.find({name, counter});
        return found == medians.end() ? -1.0 : found->second;
    }

    std::map<std::pair<std::string, std::string>, double> medians;
};

struct Figures {
    double idle = -1.0;
    double perSession = -1.0;
    // Over the playing host, and over the idle one.
    double recording = -1.0;
    double recordingFromIdle = -1.0;
};

Figures figuresOf(const MedianReporter& reporter, const std::string& prefix)
{
    Figures figures;
    const double idle = reporter.median(prefix + "/idle");
    const double one = reporter.median(prefix + "/sessions_1");
    const double eight = reporter.median(prefix + "/sessions_8");
    figures.idle = idle;
    if (one >= 0.0 && eight >= 0.0)
        figures.perSession = (eight - one) / 7.0;
    figures.recording = reporter.median(prefix + "/recording_over_playing");
    figures.recordingFromIdle = reporter.median(prefix + "/recording_over_idle");
    return figures;
}

// A negative target prints the figure without one.
void printFigure(const char* what, double value, double target, double baseline)
{
    if (value < -0.5 && baseline < -0.5)
        return;
    std::printf("%s: %.2f %% of a core", what, value);
    if (target >= 0.0)
        std::printf(" (target <= %.1f)", target);
    if (baseline > -0.5)
        std::printf(", baseline host %.2f %%, ratio %.2f", baseline, baseline != 0.0 ? value / baseline : 0.0);
    std::printf("\n");
}

// Case by case, this build's host and then the baseline's (when given), so that both see the
// same stretch of the machine's load.
void registerHosts(const QString& hostctl, const QString& baseline, vlm::test::RtmpServer* server,
                   const std::string& track)
{
    const std::pair<std::string, QString> hosts[] = {{"host", hostctl}, {"baseline", baseline}};
    auto add = [](const std::string& name, auto measure) {
        benchmark::RegisterBenchmark(name.c_str(), measure)
            ->Iterations(1)
            ->Repetitions(3)
            ->ReportAggregatesOnly(true)
            ->UseManualTime()
            ->Unit(benchmark::kSecond);
    };
    for (const auto& [name, sessions] : {std::pair{"/idle", 0}, std::pair{"/sessions_1", 1}, std::pair{"/sessions_8", 8}}) {
        for (const auto& [prefix, program] : hosts) {
            if (!program.isEmpty())
                add(prefix + name, [program, sessions, server](benchmark::State& state) {
                    measureHost(state, program, sessions, server);
                });
        }
    }
    for (const auto& [prefix, program] : hosts) {
        if (program.isEmpty())
            continue;
        add(prefix + "/recording_over_idle",
            [program](benchmark::State& state) { measureRecordingAdds(state, program, {}); });
        add(prefix + "/recording_over_playing", [program, track](benchmark::State& state) {
            if (track.empty())
                state.SkipWithError("cannot write the silent track");
            else
                measureRecordingAdds(state, program, track);
        });
    }
}

}  // namespace

int main(int argc, char** argv)
{
    std::signal(SIGPIPE, SIG_IGN);
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    vlm::test::RtmpServer server;
    if (!server.isRunning())
        std::fprintf(stderr, "nginx with the RTMP module is not running: %s\n", server.error().toUtf8().constData());

    benchmark::RegisterBenchmark("reference/bare_thread_waking_every_10ms", measureBareWakeUps)
        ->Iterations(1)
        ->Repetitions(3)
        ->ReportAggregatesOnly(true)
        ->UseManualTime()
        ->Unit(benchmark::kSecond);
    const char* baseline = std::getenv("VELMORANT_BASELINE_HOSTCTL");
    const QTemporaryDir folder;
    registerHosts(ownHostctl(), baseline ? QString::fromLocal8Bit(baseline) : QString(), &server,
                  folder.isValid() ? silentTrack(folder) : std::string());

    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const Figures host = figuresOf(reporter, "host");
    const Figures before = figuresOf(reporter, "baseline");
    std::printf("\nmedians of three runs each; the host's own CPU, ffmpeg excluded\n");
    const double playing = reporter.median("host/recording_over_playing", "without_pct");
    if (playing >= 0.0)
        std::printf("host playing a silent track: %.2f %% of a core\n", playing);
    printFigure("each audio-only session from 1 to 8 adds", host.perSession, 0.3, before.perSession);
    printFigure("recording adds (over a host playing a silent track)", host.recording, 0.5, before.recording);
    printFigure("recording from an idle host adds (the render thread wakes for it)", host.recordingFromIdle, -1.0,
                before.recordingFromIdle);
    printFigure("idle host (null devices, nothing playing)", host.idle, 0.3, before.idle);
    const double wakeUps = reporter.median("reference/bare_thread_waking_every_10ms");
    if (wakeUps > 0.0) {
        std::printf("a bare thread waking every 10 ms: %.2f %% of a core", wakeUps);
        // A case left out by a filter has no figure to compare.
        const std::pair<const char*, double> shares[] = {
            {"idle host", host.idle}, {"recording adds", host.recording}, {"from an idle host", host.recordingFromIdle}};
        for (const auto& [what, value] : shares) {
            if (value > -0.5)
                std::printf("; %s / that %.2f", what, value / wakeUps);
        }
        std::printf("\n");
    }
    benchmark::Shutdown();
    return 0;
}
