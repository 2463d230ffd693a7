#pragma once

#include <QPixmap>
#include <QPropertyAnimation>
#include <QWidget>

namespace vlm::app {

// A picture of the screen being left, laid over the incoming one and faded out: the two
// cross-fade while only the incoming screen paints, instead of both being drawn off screen on
// every step of the fade.
class FadingSnapshot : public QWidget {
    Q_OBJECT
    Q_PROPERTY(qreal opacity READ opacity WRITE setOpacity)
public:
    FadingSnapshot(QPixmap picture, int durationMs, QWidget* parent);

    void start();
    qreal opacity() const { return _opacity; }
    void setOpacity(qreal opacity);

signals:
    void finished();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap _picture;
    qreal _opacity = 1.0;
    QPropertyAnimation _fade;
};

}  // namespace vlm::app
