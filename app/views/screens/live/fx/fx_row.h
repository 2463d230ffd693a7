#pragma once

#include "views/widgets/glyph_icon.h"

#include <QColor>
#include <QWidget>

#include <functional>

class QVariantAnimation;

namespace vlm::app {

class ElidedLabel;

// One row of the Effects and layout sheets: an icon square, a bold title over a dim subtitle,
// and a trailing control. An active row is tinted with the accent; the tint eases over 200 ms
// from where the row's previous build left it.
class FxRow : public QWidget {
    Q_OBJECT
public:
    static constexpr QRgb kAccent = 0xFF6C5CE7;
    static constexpr int kTintMs = 200;

    struct Content {
        GlyphIcon::Kind icon = GlyphIcon::Kind::dot;
        QString title;
        QString subtitle;
        bool isActive = false;
        // The tint the row starts from; its own activity when the row is new.
        bool wasActive = false;
        QWidget* trailing = nullptr;
        std::function<void()> onTap;
    };

    explicit FxRow(Content content, QWidget* parent = nullptr);

    bool isActive() const { return _isActive; }
    QString title() const;
    QString subtitle() const;
    QWidget* trailing() const { return _trailing; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void _setTint(qreal tint);

    bool _isActive = false;
    // 0 for the inactive look, 1 for the active one.
    qreal _tint = 0;
    GlyphIcon::Kind _icon;
    ElidedLabel* _title = nullptr;
    ElidedLabel* _subtitle = nullptr;
    QWidget* _trailing = nullptr;
    std::function<void()> _onTap;
    QVariantAnimation* _tintAnimation = nullptr;
};

}  // namespace vlm::app
