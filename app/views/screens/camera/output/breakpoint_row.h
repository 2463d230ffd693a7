#pragma once

#include <QWidget>

class QBoxLayout;

namespace vlm::app {

// Lays its children side by side with equal widths while it is at least `breakpoint` wide, else
// one above the other at the full width.
class BreakpointRow : public QWidget {
    Q_OBJECT
public:
    BreakpointRow(int breakpoint, int spacing, QWidget* parent = nullptr);
    void addWidget(QWidget* widget);
    bool isRow() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int _breakpoint;
    QBoxLayout* _layout;
};

}  // namespace vlm::app
