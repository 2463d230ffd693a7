// Program video through 1, 4 and 8 live broadcast sessions at 1280x720 and 24 pictures a second,
// publishing to nginx's RTMP module on loopback, against one plain ffmpeg with the same encoder
// settings fed the same pictures through a pipe; the plain runs alternate with the session runs
// (plain, 1, plain, 4, plain, 8, plain) and each session run is compared with the plain runs on
// either side of it. The figure is encoder CPU per encoded picture: a late picture is never
// handed to the encoder, so CPU per second alone would make an overloaded run look cheaper.
// Both sides count the pictures handed whole to their encoder within the span whose CPU is
// measured. A session that left LIVE during the run (its encoder restarted) counts as not live;
// when any encoder was replaced, the CPU of its replacement is unknown and no ratio is given.
#include "broadcast/session/broadcast_session.h"
#include "broadcast/encoder/child_process.h"
#include "broadcast/encoder/encoder_capabilities.h"
#include "broadcast/encoder/encoder_command_line.h"
#include "broadcast/encoder/encoder_lookup.h"
#include "broadcast/video/video_frame.h"
#include "bench_support.h"
#include "support/rtmp_server.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sched.h>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using vlm::bench::encoderChildren;
using vlm::bench::ownProcessorSeconds;
using vlm::bench::toneBlock;
using vlm::bench::totalProcessorSeconds;

constexpr int pictureWidth = 1280;
constexpr int pictureHeight = 720;
constexpr int pictureRate = 24;
constexpr std::size_t pictureBytes = static_cast<std::size_t>(pictureWidth) * pictureHeight * 4;
constexpr auto feedInterval = std::chrono::nanoseconds(1'000'000'000 / pictureRate);
constexpr auto warmUp = std::chrono::seconds(3);
constexpr auto measuredSpan = std::chrono::seconds(12);
// Pictures fed at the end of the span still get their interval before the sessions stop.
constexpr auto tail = std::chrono::milliseconds(500);
constexpr std::size_t sourcePictureCount = 24;
constexpr std::size_t feedCount = static_cast<std::size_t>((warmUp + measuredSpan + tail) / feedInterval) + 1;

std::uint8_t grainy(int level, int noise)
{
    return static_cast<std::uint8_t>(std::clamp(level + noise, 0, 255));
}

// Moving gradients with a drifting square and light grain, so the encoder works as on real
// program pictures rather than on flat colour.
std::vector<std::vector<std::uint8_t>> makeSourcePictures()
{
    std::vector<std::vector<std::uint8_t>> pictures(sourcePictureCount, std::vector<std::uint8_t>(pictureBytes));
    std::uint32_t grain = 12345;
    for (std::size_t index = 0; index < pictures.size(); ++index) {
        std::uint8_t* pixel = pictures[index].data();
        const int squareX = static_cast<int>(index) * 40;
        for (int y = 0; y < pictureHeight; ++y) {
            for (int x = 0; x < pictureWidth; ++x, pixel += 4) {
                grain = grain * 1664525U + 1013904223U;
                const int noise = static_cast<int>(grain >> 28) - 8;
                const bool inSquare = x >= squareX && x < squareX + 200 && y >= 260 && y < 460;
                const int step = static_cast<int>(index);
                pixel[0] = grainy((x + step * 8) & 255, noise);
                pixel[1] = grainy((y * 2 + step * 4) & 255, noise);
                pixel[2] = inSquare ? 230 : grainy(96, noise);
                pixel[3] = 255;
            }
        }
    }
    return pictures;
}

// Busy time of the cores this program may run on, whoever used them: shows what else ran.
double coresBusySeconds()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    QFile stat(QStringLiteral("/proc/stat"));
    if (::sched_getaffinity(0, sizeof allowed, &allowed) != 0 || !stat.open(QIODevice::ReadOnly))
        return 0.0;
    double ticks = 0.0;
    for (const QByteArray& line : stat.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        bool isCore = false;
        const int core = fields.front().startsWith("cpu") ? fields.front().mid(3).toInt(&isCore) : -1;
        if (!isCore || fields.size() < 9 || !CPU_ISSET(core, &allowed))
            continue;
        // user, nice, system, then irq, softirq and steal; idle and iowait are not busy.
        for (const int field : {1, 2, 3, 6, 7, 8})
            ticks += fields[field].toDouble();
    }
    return ticks / sysconf(_SC_CLK_TCK);
}

// When each fed picture was fed, and when each session first sent it whole. Pictures are known
// by address: a picture a sender still reports is alive, so no newer one can share its address.
class DeliveryLog {
public:
    DeliveryLog(std::size_t sessions, std::size_t pictures)
        : _fedAt(pictures), _firstSentAt(sessions, std::vector<Clock::time_point>(pictures))
    {
    }

    void noteFed(const vlm::VideoFrame* picture, std::size_t index, Clock::time_point fedAt)
    {
        std::lock_guard lock(_mutex);
        _fedAt[index] = fedAt;
        _indexOf[picture] = index;
    }

    void noteSent(std::size_t session, const vlm::VideoFrame& picture)
    {
        const Clock::time_point now = Clock::now();
        std::lock_guard lock(_mutex);
        const auto found = _indexOf.find(&picture);
        if (found == _indexOf.end())
            return;
        Clock::time_point& first = _firstSentAt[session][found->second];
        if (first == Clock::time_point())
            first = now;
    }

    // Pictures the session sent whole to its encoder within [from, to).
    std::size_t sentCount(std::size_t session, Clock::time_point from, Clock::time_point to) const
    {
        std::lock_guard lock(_mutex);
        std::size_t sent = 0;
        for (const Clock::time_point sentAt : _firstSentAt[session]) {
            if (sentAt >= from && sentAt < to)
                ++sent;
        }
        return sent;
    }

    // Share of the pictures fed in [from, to) that the session sent whole within one interval.
    double onTimeShare(std::size_t session, Clock::time_point from, Clock::time_point to) const
    {
        std::lock_guard lock(_mutex);
        std::size_t fed = 0;
        std::size_t onTime = 0;
        for (std::size_t index = 0; index < _fedAt.size(); ++index) {
            if (_fedAt[index] < from || _fedAt[index] >= to)
                continue;
            ++fed;
            const Clock::time_point sent = _firstSentAt[session][index];
            if (sent != Clock::time_point() && sent - _fedAt[index] <= feedInterval)
                ++onTime;
        }
        return fed > 0 ? static_cast<double>(onTime) / static_cast<double>(fed) : 0.0;
    }

private:
    mutable std::mutex _mutex;
    std::vector<Clock::time_point> _fedAt;
    std::vector<std::vector<Clock::time_point>> _firstSentAt;
    std::map<const vlm::VideoFrame*, std::size_t> _indexOf;
};

struct Timeline {
    Clock::time_point start;
    Clock::time_point spanStart;
    Clock::time_point spanEnd;

    static Timeline fromNow()
    {
        Timeline timeline;
        timeline.start = Clock::now();
        timeline.spanStart = timeline.start + warmUp;
        timeline.spanEnd = timeline.spanStart + measuredSpan;
        return timeline;
    }
    Clock::time_point tick(std::size_t index) const { return start + index * feedInterval; }
};

struct Measured {
    double encoderSeconds = 0.0;
    double hostSeconds = 0.0;
    double wallSeconds = 0.0;
    double coresSeconds = 0.0;
    bool encodersStayed = true;
};

// Samples CPU over the measured span on the calling thread while the feeding runs elsewhere.
Measured measureSpan(const Timeline& timeline, const std::vector<pid_t>& encoders)
{
    std::this_thread::sleep_until(timeline.spanStart);
    const Clock::time_point started = Clock::now();
    const double hostBefore = ownProcessorSeconds();
    const double encodersBefore = totalProcessorSeconds(encoders);
    const double coresBefore = coresBusySeconds();
    std::this_thread::sleep_until(timeline.spanEnd);
    Measured measured;
    measured.coresSeconds = coresBusySeconds() - coresBefore;
    measured.encoderSeconds = totalProcessorSeconds(encoders) - encodersBefore;
    measured.hostSeconds = ownProcessorSeconds() - hostBefore;
    measured.wallSeconds = std::chrono::duration<double>(Clock::now() - started).count();
    return measured;
}

struct SessionsResult {
    bool isValid = false;
    std::string problem;
    Measured measured;
    std::vector<double> onTimeShares;
    std::size_t picturesEncoded = 0;
    std::size_t sessionsLive = 0;
};

SessionsResult runSessions(std::size_t count, const QString& encoder, const vlm::test::RtmpServer& server,
                           const std::vector<std::vector<std::uint8_t>>& source)
{
    SessionsResult result;
    vlm::bench::ToneSource tone;
    std::atomic<std::size_t> live{0};
    // Per session: 0 before LIVE, 1 LIVE, 2 left LIVE after reaching it (a reconnect restarts the
    // encoder).
    std::vector<std::atomic<int>> phase(count);
    DeliveryLog log(count, feedCount);

    std::vector<std::unique_ptr<vlm::BroadcastSession>> sessions;
    for (std::size_t index = 0; index < count; ++index) {
        vlm::BroadcastSessionSettings settings;
        settings.channelId = "video" + std::to_string(count) + "-" + std::to_string(index);
        vlm::BroadcastSession::Callbacks callbacks;
        callbacks.onState = [&live, &phase, index](const std::string&, vlm::BroadcastSession::State state) {
            if (state == vlm::BroadcastSession::State::live) {
                int before = 0;
                if (phase[index].compare_exchange_strong(before, 1))
                    ++live;
            } else {
                int wasLive = 1;
                phase[index].compare_exchange_strong(wasLive, 2);
            }
        };
        callbacks.onPictureSent = [&log, index](const std::string&, const vlm::VideoFrame& picture) {
            log.noteSent(index, picture);
        };
        sessions.push_back(std::make_unique<vlm::BroadcastSession>(
            settings, vlm::readPublishTarget(server.serverUrl(), 1935, settings.channelId).value(), encoder, tone,
            callbacks));
        sessions.back()->setVideo(pictureWidth, pictureHeight, pictureRate, 2500);
        sessions.back()->start();
    }
    const Clock::time_point liveDeadline = Clock::now() + std::chrono::seconds(30);
    while (live.load() < count && Clock::now() < liveDeadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const std::vector<pid_t> encoders = encoderChildren();
    if (live.load() < count || encoders.size() != count) {
        result.problem = std::to_string(live.load()) + " of " + std::to_string(count) + " sessions went live, "
            + std::to_string(encoders.size()) + " encoders run";
    } else {
        const Timeline timeline = Timeline::fromNow();
        // The one feeder: a copy out of the caller's bytes, then the same picture to every session.
        std::thread feeder([&] {
            for (std::size_t index = 0; index < feedCount; ++index) {
                std::this_thread::sleep_until(timeline.tick(index));
                const Clock::time_point fedAt = Clock::now();
                const vlm::SharedVideoFrame picture =
                    vlm::VideoFrame::copyOf(source[index % source.size()], pictureWidth, pictureHeight);
                log.noteFed(picture.get(), index, fedAt);
                for (const auto& session : sessions)
                    session->appendVideoFrame(picture);
            }
        });
        result.measured = measureSpan(timeline, encoders);
        feeder.join();
        std::this_thread::sleep_for(feedInterval * 2);
        result.measured.encodersStayed = encoderChildren() == encoders;
        for (std::size_t index = 0; index < count; ++index) {
            const bool isLive = phase[index].load() == 1;
            result.onTimeShares.push_back(isLive ? log.onTimeShare(index, timeline.spanStart, timeline.spanEnd) : 0.0);
            result.picturesEncoded += log.sentCount(index, timeline.spanStart, timeline.spanEnd);
            result.sessionsLive += isLive ? 1 : 0;
        }
        result.isValid = true;
    }
    for (const auto& session : sessions)
        session->requestStop();
    sessions.clear();
    return result;
}

struct PlainResult {
    bool isValid = false;
    std::string problem;
    Measured measured;
    double onTimeShare = 0.0;
    std::size_t picturesEncoded = 0;
};

bool writeWhole(int descriptor, const std::uint8_t* bytes, std::size_t count)
{
    while (count > 0) {
        const ssize_t written = ::write(descriptor, bytes, count);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
    return true;
}

// The sessions' own encoder arguments with the loopback picture input replaced by standard
// input and the sound pipe by a named pipe.
std::vector<std::string> plainEncoderArguments(const QString& encoder, const std::string& publishUrl,
                                               const std::string& soundPipe)
{
    vlm::EncoderCommand command;
    command.encoderPath = QFile::encodeName(encoder).toStdString();
    command.publishUrl = publishUrl;
    command.audioBitrateKbps = 128;
    command.isStereo = true;
    command.isVideoRequested = true;
    command.videoWidth = pictureWidth;
    command.videoHeight = pictureHeight;
    command.videoFps = pictureRate;
    command.videoBitrateKbps = 2500;
    command.loopbackPort = 1;
    command.hasOpenH264 = vlm::encoderOffers(command.encoderPath, "libopenh264");
    std::vector<std::string> arguments = vlm::buildEncoderArguments(command);
    for (std::string& argument : arguments) {
        if (argument == "pipe:0")
            argument = soundPipe;
        else if (argument == "tcp://127.0.0.1:1")
            argument = "pipe:0";
    }
    return arguments;
}

PlainResult runPlainEncoder(const QString& encoder, const vlm::test::RtmpServer& server,
                            const std::vector<std::vector<std::uint8_t>>& source)
{
    PlainResult result;
    const QString soundPipe = QDir::temp().filePath(QStringLiteral("velmorant-bench-sound-%1").arg(::getpid()));
    QFile::remove(soundPipe);
    if (::mkfifo(QFile::encodeName(soundPipe).constData(), 0600) != 0) {
        result.problem = "cannot create the sound pipe";
        return result;
    }
    int pictureEnds[2] = {-1, -1};
    int outputEnds[2] = {-1, -1};
    if (::pipe2(pictureEnds, O_CLOEXEC) != 0 || ::pipe2(outputEnds, O_CLOEXEC) != 0) {
        result.problem = "cannot create pipes";
        return result;
    }
    vlm::UniqueFd pictureRead(pictureEnds[0]);
    vlm::UniqueFd pictureWrite(pictureEnds[1]);
    vlm::UniqueFd outputRead(outputEnds[0]);
    vlm::UniqueFd outputWrite(outputEnds[1]);
    // As much buffering as a loopback socket gives the sessions' encoders.
    ::fcntl(pictureWrite.get(), F_SETPIPE_SZ, 1 << 20);

    const std::string publishUrl = server.serverUrl() + "/plain";
    std::optional<vlm::ChildProcess> process = vlm::ChildProcess::spawn(
        plainEncoderArguments(encoder, publishUrl, QFile::encodeName(soundPipe).toStdString()), pictureRead.get(),
        outputWrite.get());
    pictureRead.reset();
    outputWrite.reset();
    if (!process) {
        result.problem = "cannot start ffmpeg";
        return result;
    }

    std::string outputTail;
    std::thread outputReader([&] {
        std::array<char, 4096> buffer = {};
        while (true) {
            const ssize_t count = ::read(outputRead.get(), buffer.data(), buffer.size());
            if (count <= 0)
                return;
            outputTail.append(buffer.data(), static_cast<std::size_t>(count));
            if (outputTail.size() > 4000)
                outputTail.erase(0, outputTail.size() - 2000);
        }
    });
    std::atomic<bool> isFeeding{true};
    std::thread soundWriter([&] {
        // The write end opens only once the encoder opened its end; an encoder that never does
        // must not leave this thread waiting.
        vlm::UniqueFd sound;
        while (!sound.isValid() && isFeeding.load()) {
            sound = vlm::UniqueFd(::open(QFile::encodeName(soundPipe).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
            if (!sound.isValid())
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (sound.isValid())
            ::fcntl(sound.get(), F_SETFL, ::fcntl(sound.get(), F_GETFL) & ~O_NONBLOCK);
        std::uint64_t frame = 0;
        Clock::time_point next = Clock::now();
        while (sound.isValid() && isFeeding.load()) {
            next += std::chrono::milliseconds(10);
            std::this_thread::sleep_until(next);
            const std::array<std::int16_t, 960> block = toneBlock(frame);
            if (!writeWhole(sound.get(), reinterpret_cast<const std::uint8_t*>(block.data()), sizeof block))
                return;
        }
    });

    const Timeline timeline = Timeline::fromNow();
    std::size_t fedInSpan = 0;
    std::size_t onTimeInSpan = 0;
    std::size_t takenInSpan = 0;
    std::thread feeder([&] {
        for (std::size_t index = 0; index < feedCount; ++index) {
            const Clock::time_point due = timeline.tick(index);
            std::this_thread::sleep_until(due);
            if (!writeWhole(pictureWrite.get(), source[index % source.size()].data(), pictureBytes))
                return;
            const Clock::time_point taken = Clock::now();
            if (taken >= timeline.spanStart && taken < timeline.spanEnd)
                ++takenInSpan;
            // A picture is on time when the encoder took it whole within one interval of its tick.
            if (due >= timeline.spanStart && due < timeline.spanEnd) {
                ++fedInSpan;
                if (Clock::now() - due <= feedInterval)
                    ++onTimeInSpan;
            }
        }
    });
    result.measured = measureSpan(timeline, {process->processId()});
    feeder.join();
    result.measured.encodersStayed = !process->waitForExit(std::chrono::milliseconds(0));
    isFeeding = false;
    pictureWrite.reset();
    process->terminate();
    process->waitForExit(std::chrono::seconds(5));
    soundWriter.join();
    outputReader.join();
    QFile::remove(soundPipe);

    result.picturesEncoded = takenInSpan;
    result.onTimeShare = fedInSpan > 0 ? static_cast<double>(onTimeInSpan) / static_cast<double>(fedInSpan) : 0.0;
    if (!result.measured.encodersStayed || QFileInfo(server.recordingPath(QStringLiteral("plain"))).size() == 0) {
        result.problem = "the plain encoder did not publish: " + outputTail;
        return result;
    }
    result.isValid = true;
    return result;
}

// CPU per second on this program's cores used by neither its encoders nor itself (nginx included).
// The cores' time is counted in ticks and the processes' time exactly, so a few hundredths either
// side of zero mean that nothing else ran.
double otherLoad(const Measured& measured)
{
    return (measured.coresSeconds - measured.encoderSeconds - measured.hostSeconds) / measured.wallSeconds;
}

std::string formatted(const char* format, double value)
{
    std::array<char, 16> text = {};
    std::snprintf(text.data(), text.size(), format, value);
    return text.data();
}

}  // namespace

int main()
{
    std::signal(SIGPIPE, SIG_IGN);
    const QString encoder = vlm::findEncoderPath();
    vlm::test::RtmpServer server;
    if (encoder.isEmpty() || !server.isRunning()) {
        std::fprintf(stderr, "needs ffmpeg and nginx with the RTMP module: %s\n", qPrintable(server.error()));
        return 1;
    }
    const std::vector<std::vector<std::uint8_t>> source = makeSourcePictures();
    std::printf("%dx%d at %d fps fed at %d fps; warm-up %lld s, measured %lld s; CPU in seconds per second of wall\n",
                pictureWidth, pictureHeight, pictureRate, pictureRate, static_cast<long long>(warmUp.count()),
                static_cast<long long>(measuredSpan.count()));

    // Plain runs between the session runs, so that each comparison is with its neighbours.
    struct Row {
        std::size_t sessions = 0;
        SessionsResult result;
    };
    std::vector<PlainResult> plains;
    std::vector<Row> rows;
    plains.push_back(runPlainEncoder(encoder, server, source));
    for (const std::size_t count : {std::size_t{1}, std::size_t{4}, std::size_t{8}}) {
        rows.push_back({count, runSessions(count, encoder, server, source)});
        plains.push_back(runPlainEncoder(encoder, server, source));
    }

    const auto perPicture = [](double encoderSeconds, std::size_t pictures) {
        return pictures > 0 ? encoderSeconds / static_cast<double>(pictures) * 1000.0 : 0.0;
    };
    const auto plainPerPicture = [&](const PlainResult& plain) {
        return plain.isValid ? perPicture(plain.measured.encoderSeconds, plain.picturesEncoded) : 0.0;
    };
    std::printf("\n%-9s %-15s %-14s %-9s %-10s %-9s %-10s %-s\n", "sessions", "ms CPU/picture", "plain either side",
                "ratio", "live", "host CPU", "other load", "on time within one interval, per session");
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const Row& row = rows[index];
        if (!row.result.isValid) {
            std::printf("%-9zu not measured: %s\n", row.sessions, row.result.problem.c_str());
            continue;
        }
        const Measured& measured = row.result.measured;
        const double sessionCost = perPicture(measured.encoderSeconds, row.result.picturesEncoded);
        const double before = plainPerPicture(plains[index]);
        const double after = plainPerPicture(plains[index + 1]);
        // The CPU of a replaced encoder is lost, so the cost would look too low.
        const double plainCost = !measured.encodersStayed ? 0.0
            : before > 0.0 && after > 0.0                 ? (before + after) / 2.0
                                                          : std::max(before, after);
        std::string shares;
        for (const double share : row.result.onTimeShares)
            shares += (shares.empty() ? "" : " ") + formatted("%.1f%%", share * 100.0);
        std::printf("%-9zu %-15.2f %-17s %-9s %-10s %-9.3f %-10.3f %s\n", row.sessions, sessionCost,
                    (formatted("%.2f", before) + "/" + formatted("%.2f", after)).c_str(),
                    plainCost > 0.0 ? formatted("%.3f", sessionCost / plainCost).c_str() : "-",
                    (std::to_string(row.result.sessionsLive) + " of " + std::to_string(row.sessions)).c_str(),
                    measured.hostSeconds / measured.wallSeconds, otherLoad(measured), shares.c_str());
        if (!measured.encodersStayed)
            std::printf("          an encoder was replaced during the run: no ratio\n");
        if (row.sessions == 1 && plainCost > 0.0)
            std::printf("          one session costs %.3f x plain ffmpeg per encoded picture (target <= 1.05)\n",
                        sessionCost / plainCost);
    }
    for (std::size_t index = 0; index < plains.size(); ++index) {
        const PlainResult& plain = plains[index];
        if (!plain.isValid) {
            std::printf("plain %zu   not measured: %s\n", index + 1, plain.problem.c_str());
            continue;
        }
        std::printf("plain %zu   %-15.2f pictures on time %.1f%%, other load %.3f\n", index + 1, plainPerPicture(plain),
                    plain.onTimeShare * 100.0, otherLoad(plain.measured));
    }
    return 0;
}
