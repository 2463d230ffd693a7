#pragma once

#include <QWidget>

namespace vlm::app {

class SettingChip;

// "System status": the theme chip and the monitor and auto-reconnect chips.
class SettingsSummaryCard : public QWidget {
    Q_OBJECT
public:
    explicit SettingsSummaryCard(QWidget* parent = nullptr);

    void setValues(bool monitorEnabled, bool autoReconnect);
    SettingChip* chip(int index) const;

private:
    SettingChip* _chips[3] = {};
};

}  // namespace vlm::app
