#pragma once

#include <QWidget>

namespace vlm::app {

class AudioViewModel;

// The microphone's level while the Main uses this node's microphone: a pill with a purple
// border, a microphone icon and five bars 2 px apart, lit from the left by the level.
class MicLevelChip : public QWidget {
    Q_OBJECT
public:
    explicit MicLevelChip(const AudioViewModel& audio, QWidget* parent = nullptr);

    int litSegments() const { return _lit; }
    QSize sizeHint() const override;

    // A bar's colour: green for the first three, light red, then red; unlit white at 22 %.
    static QColor segmentColor(int index, bool isLit);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int _lit = 0;
};

}  // namespace vlm::app
