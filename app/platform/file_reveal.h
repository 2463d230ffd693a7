#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

namespace vlm::app {

// Linux has no share sheet: a recording is shown in the file manager (or its folder is
// opened) and its address is put on the clipboard, so the user can hand it on.
class FileReveal {
public:
    enum class Result { shownInFileManager, openedFolder, failed };

    // Asks the file manager over D-Bus to show the file, else opens its folder; the file's
    // URI goes on the clipboard in both cases. Never blocks the UI thread.
    static QCoro::Task<Result> reveal(QString filePath);
};

}  // namespace vlm::app
