/*
 * Builds unusual filesystem entries for the listing tests: files with raw-byte names, a chosen
 * size and a chosen last-write time, plus symbolic links and named pipes. Each helper reports
 * success as a bool.
 */
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vlm::testing {

// Creates a file of size bytes from raw name bytes, with its last-write time in ms since 1970.
inline bool makeFile(const QString& folder, const QByteArray& name, int size, std::int64_t modifiedMs)
{
    const QByteArray path = QFile::encodeName(folder) + '/' + name;
    // O_TRUNC makes an existing file take the new size; the name bytes are joined to the path
    // unchanged.
    const int descriptor = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        return false;
    }
    const QByteArray content(size, 'x');
    const bool isWritten = ::write(descriptor, content.constData(), content.size()) == content.size();
    // Milliseconds are split into seconds and nanoseconds: for example, 1'750'000'000'500 gives
    // 1'750'000'000 s and 500'000'000 ns. Access and modification time get the same value.
    const timespec times[2] = {
        {static_cast<time_t>(modifiedMs / 1000), static_cast<long>(modifiedMs % 1000) * 1000000},
        {static_cast<time_t>(modifiedMs / 1000), static_cast<long>(modifiedMs % 1000) * 1000000},
    };
    const bool isTimed = ::futimens(descriptor, times) == 0;
    ::close(descriptor);
    // The descriptor is closed either way; a short write or a failed time change still returns
    // false.
    return isWritten && isTimed;
}

inline bool makeLink(const QString& target, const QString& link)
{
    return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()) == 0;
}

inline bool makeFifo(const QString& path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0;
}

}  // namespace vlm::testing
