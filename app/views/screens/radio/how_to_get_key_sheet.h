#pragma once

#include <QWidget>

namespace vlm::app {

// The sheet behind "How to get key": where each known service shows its Server URL and
// key. It opens at 75 % of the host's height and can be dragged by its top between 40 %
// and 95 %; dragged further down, it closes.
class HowToGetKeySheet : public QWidget {
    Q_OBJECT
public:
    static constexpr double kInitialShare = 0.75;
    static constexpr double kMinimumShare = 0.40;
    static constexpr double kMaximumShare = 0.95;

    explicit HowToGetKeySheet(QWidget* host, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    double share() const { return _share; }
    // Moves the sheet's top edge to the given share of the host's height.
    void dragTo(double share);

signals:
    void dismissRequested();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QWidget* _host = nullptr;
    double _share = kInitialShare;
    bool _dragging = false;
    double _dragShare = kInitialShare;
};

}  // namespace vlm::app
