#pragma once

#include <QWidget>

#include <functional>

namespace vlm::app {

// The dark box an editor previews its graphic in. The graphic is drawn by the same code as on
// the monitor and on air, at natural size, shrunk to fit the box but never enlarged.
class GraphicsPreview : public QWidget {
    Q_OBJECT
public:
    static constexpr QRgb kBackground = 0xFF14161B;
    static constexpr int kInset = 8;

    using Drawing = std::function<void(QPainter&, QPointF topLeft)>;

    GraphicsPreview(int height, Qt::Alignment alignment, QWidget* parent = nullptr);

    void setDrawing(QSizeF naturalSize, Drawing drawing);
    // The factor the graphic is drawn at now (at most 1).
    qreal scale() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Qt::Alignment _alignment;
    QSizeF _naturalSize;
    Drawing _drawing;
};

}  // namespace vlm::app
