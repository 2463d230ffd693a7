#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <string>

namespace vlm::app {

// Watches the program's camera for pictures: tells once when none came for 3 s, and once when
// they come again. Times are milliseconds on one monotonic clock given by the caller.
class ProgramPictureWatch {
public:
    static constexpr std::int64_t kSilenceMs = 3000;

    // Called with the camera's name: false when it fell silent, true when pictures came back.
    using Report = std::function<void(const std::string& name, bool arePicturesBack)>;

    explicit ProgramPictureWatch(Report report);

    // The program's source (an empty key for none or one that is not a moving picture), its
    // camera's name, and the identity of the newest picture it holds (0 for none).
    void observe(const QString& sourceKey, const std::string& name, qint64 pictureKey, std::int64_t nowMs);
    void check(std::int64_t nowMs);
    // When check next has something to decide, or -1 when nothing is pending.
    std::int64_t deadlineMs() const;

private:
    Report _report;
    QString _sourceKey;
    std::string _name;
    qint64 _pictureKey = 0;
    std::int64_t _lastPictureMs = 0;
    bool _isSilent = false;
};

}  // namespace vlm::app
