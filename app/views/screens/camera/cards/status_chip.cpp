#include "status_chip.h"

#include <algorithm>

namespace vlm::app {

StatusChip::StatusChip(const QString& label, QRgb color, QWidget* parent)
    : MiniTag(label, color, 800, QStringLiteral("statusChip"), parent)
{
}

// Fully rounded ends follow the height the layout gives.
int StatusChip::cornerRadius() const
{
    return std::max(1, height() / 2);
}

void StatusChip::resizeEvent(QResizeEvent* event)
{
    MiniTag::resizeEvent(event);
    applyStyle();
}

}  // namespace vlm::app
