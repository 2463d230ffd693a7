#pragma once

#include "views/widgets/glyph_icon.h"

#include <QColor>
#include <QWidget>

#include <optional>

namespace vlm::app {

// A small label on the monitor's corner: an optional icon and heavy text in the chip's colour
// on a dark glass with a border of that colour.
class ProgramInfoChip : public QWidget {
    Q_OBJECT
public:
    explicit ProgramInfoChip(QWidget* parent = nullptr);

    void setValues(const QString& label, std::optional<GlyphIcon::Kind> icon, const QColor& color = Qt::white);
    QString label() const { return _label; }
    QColor color() const { return _color; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont _font() const;

    QString _label;
    std::optional<GlyphIcon::Kind> _icon;
    QColor _color = Qt::white;
};

}  // namespace vlm::app
