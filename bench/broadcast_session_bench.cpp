// CPU used by live audio-only broadcast sessions (the host's share and each session's ffmpeg),
// publishing to nginx's RTMP module on loopback, at 1, 4 and 8 sessions at once.
#include "broadcast/broadcast_session.h"
#include "broadcast/encoder_lookup.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <cmath>
#include <csignal>
#include <map>
#include <mutex>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int kRtmpPort = 19935;
constexpr std::chrono::seconds kMeasureWindow(6);

// nginx from a private prefix; empty process when it could not start.
class Nginx {
public:
    Nginx()
    {
        QDir(_prefix.path()).mkpath("rec");
        QFile config(_prefix.filePath("nginx.conf"));
        config.open(QIODevice::WriteOnly);
        config.write(QStringLiteral("load_module /usr/lib/nginx/modules/ngx_rtmp_module.so;\ndaemon off;\nuser root;\n"
                                    "error_log %1/error.log;\npid %1/nginx.pid;\nevents {}\n"
                                    "rtmp { server { listen 127.0.0.1:%2; application live { live on; } } }\n")
                         .arg(_prefix.path())
                         .arg(kRtmpPort)
                         .toUtf8());
        config.close();
        _process.start("/usr/sbin/nginx", {"-c", _prefix.filePath("nginx.conf"), "-p", _prefix.path() + "/"});
        _process.waitForStarted(5000);
        QThread::msleep(500);
    }
    ~Nginx()
    {
        _process.terminate();
        _process.waitForFinished(5000);
    }
    bool isRunning() const { return _process.state() == QProcess::Running; }

private:
    QTemporaryDir _prefix;
    QProcess _process;
};

// Plays a 440 Hz tone into every tap in 10 ms blocks, as the engine's render thread would.
class ToneSource {
public:
    ToneSource() : _thread([this] { run(); }) {}
    ~ToneSource()
    {
        _running = false;
        _thread.join();
    }

    vlm::BroadcastEngineLink link()
    {
        vlm::BroadcastEngineLink link;
        link.addPcmTap = [this](vlm::BroadcastPcmTap tap) {
            std::lock_guard lock(_mutex);
            _taps.emplace(_nextId, std::move(tap));
            return _nextId++;
        };
        link.removePcmTap = [this](int id) {
            std::lock_guard lock(_mutex);
            _taps.erase(id);
        };
        return link;
    }

private:
    void run()
    {
        std::array<std::int16_t, 960> block = {};
        std::uint64_t frame = 0;
        auto next = std::chrono::steady_clock::now();
        while (_running.load()) {
            next += std::chrono::milliseconds(10);
            std::this_thread::sleep_until(next);
            for (std::size_t index = 0; index < block.size(); index += 2, ++frame) {
                const auto value = static_cast<std::int16_t>(8000.0 * std::sin(2.0 * M_PI * 440.0 * frame / 48000.0));
                block[index] = value;
                block[index + 1] = value;
            }
            std::lock_guard lock(_mutex);
            for (const auto& [id, tap] : _taps)
                tap(block.data(), 480, 48000, 2);
        }
    }

    std::mutex _mutex;
    std::map<int, vlm::BroadcastPcmTap> _taps;
    int _nextId = 1;
    std::atomic<bool> _running{true};
    std::thread _thread;
};

double processorSeconds(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0.0;
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    // Fields 14 and 15 of the line (user and system time) sit at 11 and 12 after the name.
    return fields.size() > 12 ? (fields[11].toDouble() + fields[12].toDouble()) / sysconf(_SC_CLK_TCK) : 0.0;
}

double hostProcessorSeconds()
{
    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
}

std::vector<pid_t> encoderChildren()
{
    std::vector<pid_t> children;
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool isNumber = false;
        const pid_t pid = entry.toInt(&isNumber);
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!isNumber || !stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (text.contains("(ffmpeg)") && fields.size() > 1 && fields[1].toInt() == getpid())
            children.push_back(pid);
    }
    return children;
}

void LiveAudioSessions(benchmark::State& state)
{
    std::signal(SIGPIPE, SIG_IGN);
    const QString encoder = vlm::findEncoderPath();
    Nginx server;
    if (encoder.isEmpty() || !server.isRunning()) {
        state.SkipWithError("needs ffmpeg and nginx with the RTMP module");
        return;
    }
    const int count = static_cast<int>(state.range(0));
    ToneSource tone;
    std::atomic<int> live{0};
    vlm::BroadcastSession::Callbacks callbacks;
    callbacks.onState = [&live](const std::string&, const std::string& text) {
        if (text == "LIVE")
            ++live;
    };

    for (auto _ : state) {
        std::vector<std::unique_ptr<vlm::BroadcastSession>> sessions;
        for (int index = 0; index < count; ++index) {
            vlm::BroadcastSessionSettings settings;
            settings.channelId = "bench" + std::to_string(index);
            settings.serverUrl = "rtmp://127.0.0.1:" + std::to_string(kRtmpPort) + "/live";
            settings.streamKey = settings.channelId;
            sessions.push_back(std::make_unique<vlm::BroadcastSession>(settings, encoder, tone.link(), callbacks));
            sessions.back()->start();
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (live.load() < count && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (live.load() < count) {
            state.SkipWithError("not every session went live");
            return;
        }

        const std::vector<pid_t> encoders = encoderChildren();
        const auto encoderSeconds = [&encoders] {
            double total = 0.0;
            for (const pid_t pid : encoders)
                total += processorSeconds(pid);
            return total;
        };
        const double hostBefore = hostProcessorSeconds();
        const double encodersBefore = encoderSeconds();
        const auto start = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(kMeasureWindow);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double host = (hostProcessorSeconds() - hostBefore) / wall * 100.0;
        const double encoding = (encoderSeconds() - encodersBefore) / wall * 100.0;
        state.SetIterationTime(wall);

        state.counters["sessions"] = count;
        state.counters["host_cpu_pct"] = host;
        state.counters["ffmpeg_cpu_pct"] = encoding;
        state.counters["cpu_pct_per_session"] = (host + encoding) / count;
        std::printf("%d live audio-only session(s): host %.1f %%, ffmpeg %.1f %% in all, %.1f %% CPU per session\n",
                    count, host, encoding, (host + encoding) / count);
        for (auto& session : sessions)
            session->requestStop();
        sessions.clear();
        live = 0;
    }
}

BENCHMARK(LiveAudioSessions)->Arg(1)->Arg(4)->Arg(8)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
