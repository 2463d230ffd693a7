#pragma once

#include "views/widgets/glyph_icon.h"

#include <QFrame>

#include <optional>

class QLabel;

namespace vlm::app {

class ElidedLabel;

// A pill over the viewfinder: 45 % black, a border of its colour at 70 %, an optional icon and
// a bold one-line label in its colour.
class OverlayChip : public QFrame {
    Q_OBJECT
public:
    OverlayChip(const QString& label, std::optional<GlyphIcon::Kind> icon, const QColor& color,
                QWidget* parent = nullptr);

    void setLabel(const QString& label);
    QString label() const;
    QColor color() const { return _color; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ElidedLabel* _label = nullptr;
    QColor _color;
};

}  // namespace vlm::app
