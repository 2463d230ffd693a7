/*
 * Wraps one support-check item in a NoticeCard, with the icon and colour chosen by its status: a
 * green check for ok, an orange report for partial and a red block for blocked. The item is copied
 * into _item, so item() still returns it after construction.
 */
#include "check_tile.h"

#include "notice_card.h"
#include "theme/view_style.h"

#include <QVBoxLayout>

namespace vlm::app {

CheckTile::CheckTile(const DesktopSupportItem& item, QWidget* parent) : QWidget(parent), _item(item)
{
    setObjectName(QStringLiteral("checkTile"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* card = new NoticeCard(this);
    switch (item.status) {
    case DesktopSupportStatus::ok:
        card->setContent(GlyphIcon::Kind::checkCircle, ViewStyle::kGreen, item.title, item.detail);
        break;
    case DesktopSupportStatus::partial:
        card->setContent(GlyphIcon::Kind::report, ViewStyle::kOrange, item.title, item.detail);
        break;
    case DesktopSupportStatus::blocked:
        card->setContent(GlyphIcon::Kind::block, ViewStyle::kRed, item.title, item.detail);
        break;
    }
    layout->addWidget(card);
}

}  // namespace vlm::app
