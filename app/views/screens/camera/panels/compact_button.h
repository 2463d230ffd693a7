#pragma once

#include "views/widgets/glyph_icon.h"

#include <QAbstractButton>

namespace vlm::app {

// A small switch of a node card: an icon over a one-line label. Purple while its switch is on
// (red with danger), light and grey while off, faded while disabled.
class CompactButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit CompactButton(QWidget* parent = nullptr);
    void setValues(const QString& label, GlyphIcon::Kind icon, bool active, bool enabled, bool danger);
    bool isActive() const { return _active; }
    QString label() const { return text(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    GlyphIcon::Kind _icon = GlyphIcon::Kind::mic;
    bool _active = false;
    bool _danger = false;
};

}  // namespace vlm::app
