#pragma once

#include <QWidget>

namespace vlm::app {

// A layer over its parent that shows the parent at an opacity over the page colour behind it.
// On a plain page of that colour this looks as an opacity effect would,
// but an effect renders its widget through QWidget::render, and every such render walks the
// whole window's widget tree first: on a window of a thousand camera tiles, that held the
// window up at every paint.
class DimVeil : public QWidget {
    Q_OBJECT
public:
    DimVeil(QRgb page, QWidget* parent);

    // 1 shows the parent as it is; the veil is hidden then.
    void setOpacity(double opacity);
    double opacity() const { return _opacity; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QRgb _page;
    double _opacity = 1.0;
};

}  // namespace vlm::app
