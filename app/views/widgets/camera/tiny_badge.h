#pragma once

#include <QColor>
#include <QRectF>
#include <QString>
#include <QWidget>

namespace vlm::app {

// The small pill on a live camera preview: its text in the colour, extra bold, on white.
class TinyBadge : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPaddingX = 8;
    static constexpr int kPaddingY = 5;

    explicit TinyBadge(QString text, QColor color, QWidget* parent = nullptr);

    void setText(QString text);
    void setColor(QColor color);
    const QString& text() const { return _text; }

    QSize sizeHint() const override;

    // The badge's look, shared with the program renderer.
    static QSize sizeFor(const QString& text);
    static void paint(QPainter& painter, const QRectF& area, const QString& text, const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString _text;
    QColor _color;
};

}  // namespace vlm::app
