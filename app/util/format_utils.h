#pragma once

#include <QString>
#include <QtGlobal>

namespace vlm::app {

class FormatUtils {
public:
    // "m:ss" below an hour, else "h:mm:ss" (hours unpadded); NaN, negative (also -0.0)
    // and infinite values give "0:00".
    static QString formatDuration(double seconds);
    // "N B", "N KB", "N.N MB" or "N.NN GB"; a value that rounds up to 1024 stays in its unit.
    static QString formatFileSize(qint64 bytes);
};

}  // namespace vlm::app
