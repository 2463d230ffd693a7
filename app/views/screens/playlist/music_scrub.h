#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QSlider;

namespace vlm::app {

// The music card's position slider with the elapsed and total time under it. Its range is
// 0 to the duration (0 to 1 when there is none, and then it is disabled); every change the
// user makes seeks at once. Position updates never move the handle while the user holds it.
class MusicScrub : public QWidget {
    Q_OBJECT
public:
    using SeekCallback = std::function<void(double seconds)>;

    explicit MusicScrub(SeekCallback onSeek, QWidget* parent = nullptr);

    void setPosition(double positionSec, double durationSec);

    QSlider* slider() const { return _slider; }
    QString elapsedText() const;
    QString totalText() const;
    // The slider's range and value in seconds.
    double maximumSeconds() const;
    double valueSeconds() const;

private:
    SeekCallback _onSeek;
    QSlider* _slider = nullptr;
    QLabel* _elapsed = nullptr;
    QLabel* _total = nullptr;
    bool _applyingState = false;
};

}  // namespace vlm::app
