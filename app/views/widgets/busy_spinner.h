#pragma once

#include <QTimer>
#include <QWidget>

namespace vlm::app {

// A small turning arc that says work is under way; it turns only while it is on screen.
class BusySpinner : public QWidget {
    Q_OBJECT
public:
    explicit BusySpinner(int side, const QColor& color, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QColor _color;
    int _angle = 0;
    QTimer _turn;
};

}  // namespace vlm::app
