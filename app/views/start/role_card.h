#pragma once

#include "views/widgets/glyph_icon.h"
#include "views/widgets/pressable_surface.h"

#include <QColor>

#include <functional>

class QLabel;

namespace vlm::app {

// One choice of the role screen: a white rounded card that reacts to a click anywhere on it.
class RoleCard : public PressableSurface {
    Q_OBJECT
public:
    RoleCard(GlyphIcon::Kind icon, const QString& title, const QString& tag, const QString& description,
             QRgb accent, std::function<void()> onTap, QWidget* parent = nullptr);

    QLabel* titleLabel() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRgb _accent = 0;
    QLabel* _title = nullptr;
};

}  // namespace vlm::app
