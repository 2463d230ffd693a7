#pragma once

#include "views/widgets/summary_card.h"

class QLabel;

namespace vlm::app {

// The pads screen's summary: how many pads are loaded, and two pills with the sounding and
// the looping counts (grey at 0, in their accent colour otherwise).
class PadsSummaryCard : public SummaryCard {
    Q_OBJECT
public:
    explicit PadsSummaryCard(QWidget* parent = nullptr);

    void setCounts(int loadedCount, int playingCount, int loopingCount);

    QString loadedText() const;
    QString playingText() const;
    QString loopingText() const;

private:
    QLabel* _loaded = nullptr;
    StatusPill* _playing = nullptr;
    StatusPill* _looping = nullptr;
};

}  // namespace vlm::app
