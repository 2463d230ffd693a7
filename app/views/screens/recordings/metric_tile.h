#pragma once

#include <QPixmap>
#include <QWidget>

class QLabel;

namespace vlm::app {

class ElidedLabel;

// A small figure: a symbol, a grey label above a bold value, on a light tint of a colour.
class MetricTile : public QWidget {
    Q_OBJECT
public:
    MetricTile(const QString& label, bool isCompact, QWidget* parent = nullptr);

    void setValue(const QPixmap& icon, const QString& value, QRgb color);
    QString value() const;
    QRgb color() const { return _color; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* _icon = nullptr;
    ElidedLabel* _value = nullptr;
    QRgb _color = 0;
};

}  // namespace vlm::app
