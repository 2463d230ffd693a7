#pragma once

#include <QPixmap>
#include <QWidget>

class QLabel;

namespace vlm::app {

// A rounded pill: a symbol and a bold one-line label in a colour, on a light tint of it.
class StatusPill : public QWidget {
    Q_OBJECT
public:
    explicit StatusPill(bool isCompact, QWidget* parent = nullptr);

    void setValues(const QPixmap& icon, const QString& label, QRgb color);
    QString text() const;
    QRgb color() const { return _color; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool _isCompact = false;
    QLabel* _icon = nullptr;
    QLabel* _label = nullptr;
    QRgb _color = 0;
};

}  // namespace vlm::app
