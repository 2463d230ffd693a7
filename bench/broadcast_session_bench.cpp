// CPU of the real host (velmorant-hostctl on the null devices, its channel hosts as the studio
// runs them) with nothing to do, recording, and with 1 and 8 live audio-only broadcast sessions
// publishing to nginx's RTMP module on loopback. The host's own CPU is read from /proc, ffmpeg
// excluded; each case runs three times and the medians are compared.
//
// Set VELMORANT_BASELINE_HOSTCTL to another build's velmorant-hostctl to run it side by side,
// case by case in turns, and print the ratios.
//
// While the program bus has a listener the render thread wakes every 10 ms as a sound card
// would (and the capture thread too while recording), so beside the figures stands the cost of
// a bare thread that only wakes every 10 ms, measured in the same window: on a virtual machine
// under load that cost alone can exceed the targets. Idle, the render thread sleeps.
#include "bench_support.h"
#include "support/rtmp_server.h"

#include <QCoreApplication>
#include <QProcess>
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

constexpr std::chrono::seconds kSettle(2);
constexpr std::chrono::seconds kMeasureWindow(8);
constexpr int kReadyTimeoutMs = 20000;

struct HostCase {
    int sessions = 0;
    bool isRecording = false;
};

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

// Lines of standard output that are state events saying LIVE, and recording state events.
int countLines(const QByteArray& output, const char* needle)
{
    return static_cast<int>(output.count(needle));
}

void measureHost(benchmark::State& state, const QString& hostctl, HostCase host, vlm::test::RtmpServer* server)
{
    if (host.sessions > 0 && (!server || !server->isRunning())) {
        state.SkipWithError("needs nginx with the RTMP module");
        return;
    }
    for (auto _ : state) {
        QProcess process;
        process.setProgram(hostctl);
        process.setArguments({"--audio", "null"});
        process.setProcessChannelMode(QProcess::SeparateChannels);
        process.setStandardErrorFile(QProcess::nullDevice());
        process.start();
        if (!process.waitForStarted(5000)) {
            state.SkipWithError(("cannot start " + hostctl.toStdString()).c_str());
            return;
        }
        std::string commands;
        for (int index = 0; index < host.sessions; ++index)
            commands += startCommand(index, server->serverUrl());
        if (host.isRecording)
            commands += R"({"channel":"recording","method":"start"})" "\n";
        commands += R"({"wait":3600000})" "\n";
        process.write(commands.c_str());

        QByteArray output;
        QDeadlineTimer ready(kReadyTimeoutMs);
        auto isReady = [&] {
            return countLines(output, R"("state":"LIVE")") >= host.sessions
                && (!host.isRecording || countLines(output, R"("isRecording":true)") >= 1)
                && countLines(output, R"("reply")") >= host.sessions + (host.isRecording ? 1 : 0);
        };
        while (!isReady() && !ready.hasExpired()) {
            process.waitForReadyRead(100);
            output += process.readAllStandardOutput();
        }
        if (!isReady()) {
            process.kill();
            process.waitForFinished();
            state.SkipWithError("the host did not get ready (sessions live, recording on) in time");
            return;
        }
        QThread::sleep(kSettle.count());
        const pid_t pid = static_cast<pid_t>(process.processId());
        const double before = vlm::bench::processorSeconds(pid);
        const auto start = std::chrono::steady_clock::now();
        QThread::msleep(std::chrono::duration_cast<std::chrono::milliseconds>(kMeasureWindow).count());
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double hostPercent = (vlm::bench::processorSeconds(pid) - before) / wall * 100.0;
        state.SetIterationTime(wall);
        state.counters["host_cpu_pct"] = hostPercent;

        process.closeWriteChannel();
        if (!process.waitForFinished(30000))
            process.kill();
        process.waitForFinished();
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
                const auto found = run.counters.find("host_cpu_pct");
                if (found != run.counters.end())
                    medians[run.run_name.function_name] = found->second.value;
            }
        }
    }

    double median(const std::string& name) const
    {
        const auto found = medians.find(name);
        return found == medians.end() ? -1.0 : found->second;
    }

    std::map<std::string, double> medians;
};

struct Figures {
    double idle = -1.0;
    double perSession = -1.0;
    double recording = -1.0;
};

Figures figuresOf(const MedianReporter& reporter, const std::string& prefix)
{
    Figures figures;
    const double idle = reporter.median(prefix + "/idle");
    const double one = reporter.median(prefix + "/sessions_1");
    const double eight = reporter.median(prefix + "/sessions_8");
    const double recording = reporter.median(prefix + "/recording");
    figures.idle = idle;
    if (one >= 0.0 && eight >= 0.0)
        figures.perSession = (eight - one) / 7.0;
    if (idle >= 0.0 && recording >= 0.0)
        figures.recording = recording - idle;
    return figures;
}

void printFigure(const char* what, double value, double target, double baseline)
{
    if (value < -0.5 && baseline < -0.5)
        return;
    std::printf("%s: %.2f %% of a core (target <= %.1f)", what, value, target);
    if (baseline > -0.5)
        std::printf(", baseline host %.2f %%, ratio %.2f", baseline, baseline != 0.0 ? value / baseline : 0.0);
    std::printf("\n");
}

// Case by case, this build's host and then the baseline's (when given), so that both see the
// same stretch of the machine's load.
void registerHosts(const QString& hostctl, const QString& baseline, vlm::test::RtmpServer* server)
{
    const struct {
        const char* name;
        HostCase host;
    } cases[] = {
        {"/idle", {0, false}}, {"/recording", {0, true}}, {"/sessions_1", {1, false}}, {"/sessions_8", {8, false}},
    };
    for (const auto& row : cases) {
        for (const auto& [prefix, program] : {std::pair{std::string("host"), hostctl}, std::pair{std::string("baseline"), baseline}}) {
            if (program.isEmpty())
                continue;
            benchmark::RegisterBenchmark((prefix + row.name).c_str(),
                                         [program, host = row.host, server](benchmark::State& state) {
                                             measureHost(state, program, host, server);
                                         })
                ->Iterations(1)
                ->Repetitions(3)
                ->ReportAggregatesOnly(true)
                ->UseManualTime()
                ->Unit(benchmark::kSecond);
        }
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
    registerHosts(ownHostctl(), baseline ? QString::fromLocal8Bit(baseline) : QString(), &server);

    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const Figures host = figuresOf(reporter, "host");
    const Figures before = figuresOf(reporter, "baseline");
    std::printf("\nmedians of three runs each; the host's own CPU, ffmpeg excluded\n");
    printFigure("each audio-only session from 1 to 8 adds", host.perSession, 0.3, before.perSession);
    printFigure("recording adds", host.recording, 0.5, before.recording);
    printFigure("idle host (null devices, nothing playing)", host.idle, 0.3, before.idle);
    const double wakeUps = reporter.median("reference/bare_thread_waking_every_10ms");
    if (wakeUps > 0.0) {
        std::printf("a bare thread waking every 10 ms: %.2f %% of a core; idle host / that %.2f, recording adds / "
                    "that %.2f\n",
                    wakeUps, host.idle / wakeUps, host.recording / wakeUps);
    }
    benchmark::Shutdown();
    return 0;
}
