// Decoding a five-minute MP3 and AAC file to a 48 kHz stereo clip, against the ffmpeg
// program decoding the same file to s16 48 kHz stereo in the same run.
#include "audio/decoding/pcm_clip_loader.h"

#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

bool runFfmpeg(const QStringList& arguments)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start("ffmpeg", arguments);
    return process.waitForFinished(600000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool makeFiveMinuteFile(const QString& path, const QString& codec)
{
    // Two tones with a slow tremolo and some noise, so the encoder has real work to keep.
    return runFfmpeg({"-v", "error", "-y", "-f", "lavfi", "-i",
                      "aevalsrc=0.3*sin(2*PI*440*t)*(0.6+0.4*sin(2*PI*0.5*t))+0.05*(random(0)-0.5)|"
                      "0.3*sin(2*PI*660*t)*(0.6+0.4*sin(2*PI*0.3*t))+0.05*(random(1)-0.5):s=44100:d=300",
                      "-c:a", codec, "-b:a", "192k", path});
}

void decodeWithStudio(benchmark::State& state, const std::string& path)
{
    for (auto _ : state) {
        auto clip = vlm::loadPcmClip(path);
        if (!clip) {
            state.SkipWithError("the studio could not decode the file");
            return;
        }
        benchmark::DoNotOptimize(clip->frames);
    }
}

void decodeWithFfmpegProgram(benchmark::State& state, const QString& path)
{
    for (auto _ : state) {
        if (!runFfmpeg({"-v", "error", "-i", path, "-f", "s16le", "-ar", "48000", "-ac", "2", "-"})) {
            state.SkipWithError("the ffmpeg program failed");
            return;
        }
    }
}

// Keeps each benchmark's median wall time so that the ratios can be printed after the run;
// the median of several repetitions holds up when other work shares the machine.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median" && !run.error_occurred)
                realTimes[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
    }

    // The median of the benchmark whose name starts with `prefix`, or 0 when it did not run.
    double timeOf(const std::string& prefix) const
    {
        for (const auto& [name, time] : realTimes) {
            if (name.starts_with(prefix))
                return time;
        }
        return 0.0;
    }

    std::map<std::string, double> realTimes;
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    QTemporaryDir folder;
    const QString mp3 = folder.filePath("five_minutes.mp3");
    const QString aac = folder.filePath("five_minutes.m4a");
    if (!folder.isValid() || !makeFiveMinuteFile(mp3, "libmp3lame") || !makeFiveMinuteFile(aac, "aac")) {
        std::fprintf(stderr, "could not make the five-minute files with the ffmpeg program\n");
        return 1;
    }

    const struct {
        const char* format;
        QString path;
    } files[] = {{"mp3", mp3}, {"aac", aac}};
    for (const auto& file : files) {
        const std::string studioName = std::string("studio/") + file.format;
        const std::string ffmpegName = std::string("ffmpeg_program/") + file.format;
        benchmark::RegisterBenchmark(studioName.c_str(), decodeWithStudio, file.path.toStdString())
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(1.0)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);
        benchmark::RegisterBenchmark(ffmpegName.c_str(), decodeWithFfmpegProgram, file.path)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(1.0)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);
    }

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const auto& file : files) {
        const std::string format = file.format;
        const double studio = reporter.timeOf("studio/" + format + "/");
        const double ffmpeg = reporter.timeOf("ffmpeg_program/" + format + "/");
        if (studio <= 0.0 || ffmpeg <= 0.0)
            continue;
        std::printf("%s: studio %.1f ms, ffmpeg program %.1f ms, ratio studio/ffmpeg %.3f (target <= 1.1)\n",
                    format.c_str(), studio, ffmpeg, studio / ffmpeg);
    }
    benchmark::Shutdown();
    return 0;
}
