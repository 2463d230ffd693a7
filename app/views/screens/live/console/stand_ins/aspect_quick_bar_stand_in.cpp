/*
 * Fills the aspect bar's slot, named liveAspectBar, with one muted note in the English or Thai
 * text. Zero margins keep the note flush with the slot.
 */
#include "aspect_quick_bar_stand_in.h"

#include "stand_in_note.h"

#include <QVBoxLayout>

namespace vlm::app {

AspectQuickBarStandIn::AspectQuickBarStandIn(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("liveAspectBar"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(standInNote(QStringLiteral("The aspect bar is not built yet."),
                                  QStringLiteral("แถบเลือกสัดส่วนภาพยังไม่พร้อมใช้งาน"), this));
}

}  // namespace vlm::app
