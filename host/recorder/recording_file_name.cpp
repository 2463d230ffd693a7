/*
 * Names and creates a new recording file: the name comes from the local start time, and opening
 * tries sequences 1, 2, 3 and on until the writer creates a file that did not exist before.
 */
#include "recording_file_name.h"

#include "wav_writer.h"

#include <cerrno>

namespace vlm {

namespace {

// Enough for a burst of starts within one second; beyond it something else is wrong.
constexpr int largestSequence = 9999;

}  // namespace

QString recordingFileName(const QDateTime& localStart, int sequence)
{
    const QDate date = localStart.date();
    const QTime time = localStart.time();
    QString name = QString::asprintf("velmorant_%04u%02u%02u_%02u%02u%02u", unsigned(date.year()),
                                     unsigned(date.month()), unsigned(date.day()), unsigned(time.hour()),
                                     unsigned(time.minute()), unsigned(time.second()));
    // Sequence 1 adds no suffix, so the first recording of a second has the plain name and the
    // next one in that second ends in "_2.wav".
    if (sequence > 1) {
        name += QStringLiteral("_%1").arg(sequence);
    }
    return name + QStringLiteral(".wav");
}

QString openNewRecording(WavWriter& writer, const QString& folder, const QDateTime& localStart,
                         std::uint32_t sampleRate, std::uint16_t channels)
{
    if (folder.isEmpty()) {
        return {};
    }
    // Only EEXIST moves on to the next sequence. Any other error, including EINVAL for a bad rate
    // or channel count, ends the search at once with the writer's error kept, and after 9999 taken
    // names the result is empty.
    for (int sequence = 1; sequence <= largestSequence; ++sequence) {
        const QString path = folder + QLatin1Char('/') + recordingFileName(localStart, sequence);
        if (writer.open(path, sampleRate, channels)) {
            return path;
        }
        if (writer.errorNumber() != EEXIST) {
            return {};
        }
    }
    return {};
}

}  // namespace vlm
