#pragma once

#include "models/audio_track.h"

#include <QWidget>

#include <functional>
#include <vector>

namespace vlm::app {

// What the load sheet offers for one deck: the file picker, then the now-playing queue as it
// was when the sheet opened. Choosing a row reports it; the screen closes the sheet.
class DjLoadSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kQueueMaxHeight = 320;

    DjLoadSheet(const QString& deck, std::vector<AudioTrack> queue, std::function<void()> onPickFiles,
                std::function<void(const AudioTrack&)> onTrack, QWidget* parent = nullptr);
};

}  // namespace vlm::app
