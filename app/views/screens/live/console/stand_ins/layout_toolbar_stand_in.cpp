/*
 * Fills the layout toolbar's slot, named liveLayoutToolbar, with one muted note. It keeps the
 * layout's default margins, unlike the aspect bar.
 */
#include "layout_toolbar_stand_in.h"

#include "stand_in_note.h"

#include <QVBoxLayout>

namespace vlm::app {

LayoutToolbarStandIn::LayoutToolbarStandIn(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("liveLayoutToolbar"));
    auto* column = new QVBoxLayout(this);
    column->addWidget(standInNote(QStringLiteral("The layout sheet is not built yet."),
                                  QStringLiteral("แผ่นเลย์เอาต์ยังไม่พร้อมใช้งาน"), this));
}

}  // namespace vlm::app
