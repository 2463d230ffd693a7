#pragma once

#include "views/widgets/glyph_icon.h"

#include <QColor>
#include <QWidget>

#include <functional>

class QLabel;

namespace vlm::app {

// One choice of the role screen: a white rounded card that reacts to a click anywhere on it.
class RoleCard : public QWidget {
    Q_OBJECT
public:
    RoleCard(GlyphIcon::Kind icon, const QString& title, const QString& tag, const QString& description,
             QRgb accent, std::function<void()> onTap, QWidget* parent = nullptr);

    QLabel* titleLabel() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QRgb _accent = 0;
    std::function<void()> _onTap;
    QLabel* _title = nullptr;
    bool _isPressed = false;
    bool _isHovered = false;
};

}  // namespace vlm::app
