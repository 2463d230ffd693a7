#pragma once

#include <QByteArray>
#include <QFile>

namespace vlm::test {

// How much resident memory this process took on top of what it held when the object was made:
// the kernel's high-water mark is restarted then ("5" to clear_refs), so the peak covers every
// moment in between, not only the samples a test happens to take.
class ResidentMemoryPeak {
public:
    ResidentMemoryPeak()
    {
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        _isRestarted = clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
        _baselineKiB = statusKiB("VmRSS:");
    }

    // False when the high-water mark could not be restarted; the growth then is meaningless.
    bool isMeasuring() const { return _isRestarted && _baselineKiB > 0; }
    qint64 growthKiB() const { return statusKiB("VmHWM:") - _baselineKiB; }

    static qint64 statusKiB(const char* field)
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return -1;
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith(field))
                return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').front().toLongLong();
        }
        return -1;
    }

private:
    bool _isRestarted = false;
    qint64 _baselineKiB = -1;
};

}  // namespace vlm::test
