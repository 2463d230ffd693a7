#pragma once

#include "views/widgets/summary_card.h"

namespace vlm::app {

// "System status": the theme chip and the monitor and auto-reconnect chips.
class SettingsSummaryCard : public SummaryCard {
    Q_OBJECT
public:
    // The chips' widest label; a longer one is elided.
    static constexpr int kMaxChipLabelWidth = 180;

    explicit SettingsSummaryCard(QWidget* parent = nullptr);

    void setValues(bool monitorEnabled, bool autoReconnect);
    StatusPill* chip(int index) const;

private:
    void _setChip(int index, const QString& label, bool active);

    StatusPill* _chips[3] = {};
    QString _subjects[3];
};

}  // namespace vlm::app
