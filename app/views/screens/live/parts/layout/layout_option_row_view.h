#pragma once

#include "views/screens/live/parts/layout/layout_option_rows.h"
#include "views/widgets/pressable_surface.h"

class QLabel;
class QToolButton;

namespace vlm::app {

class ToggleSwitch;

// One option row of the layout sheet: icon, title and subtitle, then its trailing control (a
// chevron, a clear button, a value pill or a switch). The row and the controls report apart.
class LayoutOptionRowView : public PressableSurface {
    Q_OBJECT
public:
    LayoutOptionRowView(const LayoutOptionRow& row, QWidget* parent = nullptr);

    const LayoutOptionRow& row() const { return _row; }
    ToggleSwitch* switchControl() const { return _switch; }
    QToolButton* clearButton() const { return _clear; }

signals:
    void tapped();
    void switched(bool on);
    void clearRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    LayoutOptionRow _row;
    ToggleSwitch* _switch = nullptr;
    QToolButton* _clear = nullptr;
};

}  // namespace vlm::app
