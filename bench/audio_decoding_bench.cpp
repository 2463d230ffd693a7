// Decoding five-minute MP3, AAC, FLAC and Opus files made at 44.1 and 48 kHz to 48 kHz stereo
// clips, against the ffmpeg program decoding the same files to s16 48 kHz stereo in the same
// run. The ffmpeg side is its own "-benchmark" time, which leaves out its process start and
// the opening of the file; the studio side includes opening the file. The two take turns on
// each file (seven turns each, VELMORANT_BENCH_TURNS changes it) and the medians are compared,
// so that a change in the machine's load falls on both alike; the ffmpeg program inherits this
// process's cores, so pinning the bench (taskset) pins both to the same ones.
//
// Beside the times: the peak memory of each load over the size of the finished clip, each in a
// fresh process of its own (this program started again), so that it holds what a user's load
// meets rather than a heap already grown by earlier decodes; for the load as it runs
// (converted while decoding) and for a whole-file decode followed by the conversion (the
// earlier way, as the baseline); and, for a 60-minute MP3 (the length can be
// changed with VELMORANT_BENCH_LONG_MINUTES), the UI thread's longest stall while "loadTrack"
// runs through the audio channel host twice (the second replacing the first clip), against the
// stall of decoding on the UI thread.
#include "audio/audio_channel_host.h"
#include "audio/decoding/engine_format_conversion.h"
#include "audio/decoding/pcm_clip_loader.h"
#include "audio/engine/audio_engine.h"
#include "channels/messenger_pair.h"
#include "channels/method_channel.h"
#include "protocol/channel_names.h"

#include "bench_support.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <sched.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr double kTimeRatioTarget = 1.0;
constexpr double kPeakMemoryTarget = 1.15;
constexpr double kStallTargetMs = 20.0;

bool runFfmpeg(const QStringList& arguments, QByteArray* errorOutput = nullptr)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start("ffmpeg", arguments);
    const bool finished = process.waitForFinished(1800000) && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0;
    if (errorOutput)
        *errorOutput = process.readAllStandardError();
    return finished;
}

bool makeFile(const QString& path, const QString& codec, int rate, int seconds)
{
    // Two tones with a slow tremolo and some noise, so the encoder has real work to keep.
    return runFfmpeg({"-v", "error", "-y", "-f", "lavfi", "-i",
                      QString("aevalsrc=0.3*sin(2*PI*440*t)*(0.6+0.4*sin(2*PI*0.5*t))+0.05*(random(0)-0.5)|"
                              "0.3*sin(2*PI*660*t)*(0.6+0.4*sin(2*PI*0.3*t))+0.05*(random(1)-0.5):s=%1:d=%2")
                          .arg(rate)
                          .arg(seconds),
                      "-c:a", codec, "-b:a", "192k", path});
}

// Kilobytes of a "Name:  N kB" line of /proc/self/status.
double statusKilobytes(const char* name)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(name) + ":";
    while (std::getline(status, line)) {
        if (line.rfind(prefix, 0) == 0)
            return std::atof(line.c_str() + prefix.size());
    }
    return 0.0;
}

struct Peak {
    // Resident memory over the bytes of the clip.
    double overClip = 0.0;
    // The share of it in pages of files (the libraries' code and tables that the load used
    // first), which other processes share and the system can drop again.
    double libraryPages = 0.0;
};

// Peak resident memory that `load` adds, over the bytes of the clip it returns.
Peak peakOverClip(const std::function<std::size_t()>& load)
{
    // Resets the peak to the current resident size.
    std::ofstream("/proc/self/clear_refs") << "5";
    const double before = statusKilobytes("VmRSS");
    const double filesBefore = statusKilobytes("RssFile");
    const std::size_t clipBytes = load();
    const double peak = statusKilobytes("VmHWM");
    const double files = statusKilobytes("RssFile");
    if (clipBytes == 0)
        return {};
    const auto kilobytesPerClip = 1024.0 / static_cast<double>(clipBytes);
    return {(peak - before) * kilobytesPerClip, (files - filesBefore) * kilobytesPerClip};
}

constexpr const char* kPeakOption = "--peak-of";

// Run as `audio_decoding_bench --peak-of streaming|whole-file PATH`: one load in this fresh
// process, as a user's first load of a file meets it, and its peak over the clip printed.
int measurePeakAlone(const std::string& way, const std::string& path)
{
    const Peak peak = peakOverClip([&way, &path]() -> std::size_t {
        if (way == "streaming") {
            const auto clip = vlm::loadPcmClip(path);
            return clip ? clip->samples.size() * sizeof(std::int16_t) : 0;
        }
        std::vector<std::int16_t> samples;
        return vlm::convertToEngineFormat(path, 2, samples) ? samples.size() * sizeof(std::int16_t) : 0;
    });
    std::printf("%.6f %.6f\n", peak.overClip, peak.libraryPages);
    return peak.overClip > 0.0 ? 0 : 1;
}

// The peak of one load in a process of its own; zeros when it failed.
Peak freshProcessPeak(const char* way, const std::string& path)
{
    QProcess process;
    process.start(QCoreApplication::applicationFilePath(), {kPeakOption, way, QString::fromStdString(path)});
    if (!process.waitForFinished(1800000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    const QList<QByteArray> figures = process.readAllStandardOutput().simplified().split(' ');
    if (figures.size() != 2)
        return {};
    return {figures[0].toDouble(), figures[1].toDouble()};
}

struct Peaks {
    Peak streaming;
    Peak wholeFile;
};

// Milliseconds of one load through the studio's decoder; nothing when it failed.
std::optional<double> studioDecodeMs(const std::string& path)
{
    QElapsedTimer clock;
    clock.start();
    const auto clip = vlm::loadPcmClip(path);
    const auto elapsed = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    if (!clip || clip->frames <= 0)
        return std::nullopt;
    return elapsed;
}

// The ffmpeg program's own time for decoding the file to s16 48 kHz stereo, in milliseconds.
std::optional<double> ffmpegDecodeMs(const QString& path)
{
    static const QRegularExpression realTime(QStringLiteral("rtime=([0-9.]+)s"));
    QByteArray errors;
    if (!runFfmpeg({"-hide_banner", "-nostats", "-benchmark", "-i", path, "-f", "s16le", "-ar", "48000", "-ac", "2",
                    "-y", "/dev/null"},
                   &errors))
        return std::nullopt;
    const QRegularExpressionMatch match = realTime.match(QString::fromUtf8(errors));
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toDouble() * 1000.0;
}

struct Timing {
    double studioMs = 0.0;
    double ffmpegMs = 0.0;
    // Of the ratios of each turn's two times, which ran close together: the median, which
    // holds up best when the load of the machine drifts, the lowest and the highest.
    double turnRatio = 0.0;
    double lowestTurnRatio = 0.0;
    double highestTurnRatio = 0.0;
};

// Medians of `turns` alternating decodes: the studio's, then the ffmpeg program's, and again.
std::optional<Timing> timeBothWays(const std::string& path, int turns)
{
    std::vector<double> studio;
    std::vector<double> ffmpeg;
    std::vector<double> ratios;
    for (int turn = 0; turn < turns; ++turn) {
        const std::optional<double> ours = studioDecodeMs(path);
        const std::optional<double> theirs = ffmpegDecodeMs(QString::fromStdString(path));
        if (!ours || !theirs || *theirs <= 0.0)
            return std::nullopt;
        studio.push_back(*ours);
        ffmpeg.push_back(*theirs);
        ratios.push_back(*ours / *theirs);
    }
    const auto [lowest, highest] = std::minmax_element(ratios.begin(), ratios.end());
    return Timing{vlm::bench::median(studio), vlm::bench::median(ffmpeg), vlm::bench::median(ratios), *lowest,
                  *highest};
}

int turnsToTime()
{
    const char* text = std::getenv("VELMORANT_BENCH_TURNS");
    const int turns = text ? std::atoi(text) : 0;
    return turns > 0 ? turns : 7;
}

int coresToRunOn()
{
    cpu_set_t cores;
    CPU_ZERO(&cores);
    return sched_getaffinity(0, sizeof cores, &cores) == 0 ? CPU_COUNT(&cores) : 0;
}

// Runs the event loop with a 1 ms timer until `isDone`; returns the longest gap between two
// turns of the timer, in milliseconds.
double longestStall(const std::function<bool()>& isDone)
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.nsecsElapsed();
    qint64 longest = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    ticker.start(1);
    while (!isDone())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return static_cast<double>(longest) / 1e6;
}

struct LongLoad {
    double stallMs = 0.0;
    double synchronousStallMs = 0.0;
    Peaks peaks;
};

std::optional<LongLoad> measureLongLoad(const QString& path)
{
    LongLoad result;
    vlm::engine::MessengerPair messengers;
    vlm::AudioEngine engine;
    vlm::AudioChannelHost* drained = nullptr;
    vlm::DrainSignal engineReports([&drained] {
        if (drained)
            drained->drainEvents();
    });
    vlm::AudioChannelHost host(messengers.host(), engine, engineReports);
    drained = &host;
    vlm::engine::MethodChannel methods(messengers.app(), vlm::protocol::kAudioMethods);
    // The second load replaces the first clip, as the next track of a queue does.
    for (int load = 0; load < 2; ++load) {
        std::optional<vlm::engine::MethodReply> reply;
        methods.invokeMethod("loadTrack", vlm::engine::EncodableMap{{"filePath", path.toStdString()}},
                             [&reply](vlm::engine::MethodReply answer) { reply = std::move(answer); });
        result.stallMs = std::max(result.stallMs, longestStall([&reply] { return reply.has_value(); }));
        const auto* success = std::get_if<vlm::engine::MethodSuccess>(&*reply);
        if (!success || success->value != vlm::engine::EncodableValue(true))
            return std::nullopt;
    }

    // Decoding on the UI thread, as a handler that loads synchronously does, stalls it for
    // the whole load.
    QElapsedTimer synchronous;
    synchronous.start();
    if (!engine.loadTrack(path.toStdString()))
        return std::nullopt;
    result.synchronousStallMs = static_cast<double>(synchronous.nsecsElapsed()) / 1e6;
    result.peaks = {freshProcessPeak("streaming", path.toStdString()), freshProcessPeak("whole-file", path.toStdString())};
    return result;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == kPeakOption)
        return measurePeakAlone(argv[2], argv[3]);
    setenv("VELMORANT_AUDIO", "null", 1);
    QCoreApplication application(argc, argv);
    QTemporaryDir folder;
    const struct {
        const char* format;
        const char* codec;
        const char* extension;
    } codecs[] = {{"mp3", "libmp3lame", "mp3"}, {"aac", "aac", "m4a"}, {"flac", "flac", "flac"}, {"opus", "libopus", "opus"}};
    struct File {
        std::string name;
        QString path;
    };
    std::vector<File> files;
    for (const auto& codec : codecs) {
        for (const int rate : {44100, 48000}) {
            const std::string name = std::string(codec.format) + "_" + std::to_string(rate);
            const QString path = folder.filePath(QString::fromStdString(name) + "." + codec.extension);
            if (!folder.isValid() || !makeFile(path, codec.codec, rate, 300)) {
                std::fprintf(stderr, "could not make %s with the ffmpeg program\n", name.c_str());
                return 1;
            }
            files.push_back({name, path});
        }
    }

    const int turns = turnsToTime();
    std::printf("medians of %d alternating turns on %d cores\n", turns, coresToRunOn());
    for (const File& file : files) {
        // One load before the turns, so that the first turn does not pay for reading the file
        // from the disk.
        if (!studioDecodeMs(file.path.toStdString())) {
            std::fprintf(stderr, "the studio could not decode %s\n", file.name.c_str());
            return 1;
        }
        const std::optional<Timing> timing = timeBothWays(file.path.toStdString(), turns);
        if (!timing) {
            std::fprintf(stderr, "%s did not decode both ways\n", file.name.c_str());
            return 1;
        }
        const Peaks peak{freshProcessPeak("streaming", file.path.toStdString()),
                         freshProcessPeak("whole-file", file.path.toStdString())};
        std::printf("%-10s studio %7.1f ms, ffmpeg %7.1f ms, ratio %.3f (target <= %.1f; of the turns: median %.3f, "
                    "%.3f..%.3f); peak memory in a fresh process %.3f x clip (target <= %.2f; library pages %.3f of "
                    "it), whole-file decode %.3f x clip, ratio %.3f\n",
                    file.name.c_str(), timing->studioMs, timing->ffmpegMs, timing->studioMs / timing->ffmpegMs,
                    kTimeRatioTarget, timing->turnRatio, timing->lowestTurnRatio, timing->highestTurnRatio,
                    peak.streaming.overClip,
                    kPeakMemoryTarget, peak.streaming.libraryPages, peak.wholeFile.overClip,
                    peak.wholeFile.overClip > 0.0 ? peak.streaming.overClip / peak.wholeFile.overClip : 0.0);
        std::fflush(stdout);
    }

    const char* minutesText = std::getenv("VELMORANT_BENCH_LONG_MINUTES");
    const int minutes = minutesText && std::atoi(minutesText) > 0 ? std::atoi(minutesText) : 60;
    const QString longFile = folder.filePath("long.mp3");
    if (!makeFile(longFile, "libmp3lame", 44100, minutes * 60)) {
        std::fprintf(stderr, "could not make the %d-minute MP3\n", minutes);
        return 1;
    }
    const std::optional<LongLoad> longLoad = measureLongLoad(longFile);
    if (!longLoad) {
        std::fprintf(stderr, "the %d-minute MP3 did not load\n", minutes);
        return 1;
    }
    const Peaks& longPeaks = longLoad->peaks;
    std::printf("%d-minute MP3: UI thread's longest stall %.1f ms (target <= %.0f), decoding on the UI thread "
                "stalls it %.1f ms, ratio %.4f; peak memory in a fresh process %.3f x clip (target <= %.2f; library "
                "pages %.3f of it), whole-file decode %.3f x clip, ratio %.3f\n",
                minutes, longLoad->stallMs, kStallTargetMs, longLoad->synchronousStallMs,
                longLoad->stallMs / longLoad->synchronousStallMs, longPeaks.streaming.overClip, kPeakMemoryTarget,
                longPeaks.streaming.libraryPages, longPeaks.wholeFile.overClip,
                longPeaks.wholeFile.overClip > 0.0 ? longPeaks.streaming.overClip / longPeaks.wholeFile.overClip : 0.0);
    return 0;
}
