/*
 * Tracks whether the program source keeps giving new pictures. observe records when the picture
 * key last changed, check reports silence once kSilenceMs pass with no change, and deadlineMs
 * tells the caller when check next matters. _isSilent makes each report fire once per change of
 * state.
 */
#include "views/program/program_picture_watch.h"

#include <utility>

namespace vlm::app {

ProgramPictureWatch::ProgramPictureWatch(Report report) : _report(std::move(report)) {}

void ProgramPictureWatch::observe(const QString& sourceKey, const std::string& name, qint64 pictureKey,
                                  std::int64_t nowMs)
{
    if (sourceKey != _sourceKey) {
        // Another camera on program starts its own count; the last one's silence is no news.
        _sourceKey = sourceKey;
        _pictureKey = pictureKey;
        _lastPictureMs = nowMs;
        _isSilent = false;
    }
    _name = name;
    // A key of 0 is never a new picture. For example, a switch at 1000 ms to a source holding key
    // 0 is reported silent by the first check at or after 4000 ms.
    if (pictureKey != 0 && pictureKey != _pictureKey) {
        _pictureKey = pictureKey;
        _lastPictureMs = nowMs;
        if (std::exchange(_isSilent, false))
            _report(_name, true);
    }
    check(nowMs);
}

void ProgramPictureWatch::check(std::int64_t nowMs)
{
    if (_sourceKey.isEmpty() || _isSilent || nowMs - _lastPictureMs < kSilenceMs)
        return;
    _isSilent = true;
    _report(_name, false);
}

std::int64_t ProgramPictureWatch::deadlineMs() const
{
    return _sourceKey.isEmpty() || _isSilent ? -1 : _lastPictureMs + kSilenceMs;
}

}  // namespace vlm::app
