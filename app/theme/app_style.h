#pragma once

#include <QHash>
#include <QProxyStyle>
#include <QRgb>

class QStyleOptionToolButton;

namespace vlm::app {

// Fusion with the studio's own tooltip delay, and icon buttons whose hover and press fill is a
// tint of their own icon's colour, so the icon stays readable on light and dark pages alike.
class AppStyle : public QProxyStyle {
    Q_OBJECT
public:
    explicit AppStyle(QStyle* base);

    // How strongly the icon's colour tints a hovered and a pressed icon button.
    static constexpr qreal kHoverTint = 0.14;
    static constexpr qreal kPressedTint = 0.24;

    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;

private:
    QRgb _iconColor(const QStyleOptionToolButton& button) const;

    static constexpr qsizetype kIconColorCacheSize = 256;
    mutable QHash<qint64, QRgb> _iconColors;
};

}  // namespace vlm::app
