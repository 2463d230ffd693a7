#pragma once

#include "views/screens/camera/cards/mini_tag.h"

namespace vlm::app {

// A pill-shaped status label: extra-bold small text in its colour on a 12 % tint of it.
class StatusChip : public MiniTag {
    Q_OBJECT
public:
    StatusChip(const QString& label, QRgb color, QWidget* parent = nullptr);

protected:
    int cornerRadius() const override;
    void resizeEvent(QResizeEvent* event) override;
};

}  // namespace vlm::app
