// CPU used by live audio-only broadcast sessions (the host's share and each session's ffmpeg),
// publishing to nginx's RTMP module on loopback, at 1, 4 and 8 sessions at once.
#include "bench_support.h"
#include "broadcast/broadcast_session.h"
#include "broadcast/encoder_lookup.h"
#include "support/rtmp_server.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr std::chrono::seconds kMeasureWindow(6);

void LiveAudioSessions(benchmark::State& state)
{
    std::signal(SIGPIPE, SIG_IGN);
    const QString encoder = vlm::findEncoderPath();
    vlm::test::RtmpServer server;
    if (encoder.isEmpty() || !server.isRunning()) {
        state.SkipWithError(("needs ffmpeg and nginx with the RTMP module: " + server.error().toStdString()).c_str());
        return;
    }
    const int count = static_cast<int>(state.range(0));
    vlm::bench::ToneSource tone;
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
            settings.serverUrl = server.serverUrl();
            settings.streamKey = settings.channelId;
            sessions.push_back(std::make_unique<vlm::BroadcastSession>(settings, encoder, tone, callbacks));
            sessions.back()->start();
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (live.load() < count && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (live.load() < count) {
            state.SkipWithError("not every session went live");
            return;
        }

        const std::vector<pid_t> encoders = vlm::bench::encoderChildren();
        const double hostBefore = vlm::bench::ownProcessorSeconds();
        const double encodersBefore = vlm::bench::totalProcessorSeconds(encoders);
        const auto start = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(kMeasureWindow);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double host = (vlm::bench::ownProcessorSeconds() - hostBefore) / wall * 100.0;
        const double encoding = (vlm::bench::totalProcessorSeconds(encoders) - encodersBefore) / wall * 100.0;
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
