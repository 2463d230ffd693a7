#include "bottom_sheet.h"

#include "theme/app_theme.h"
#include "theme/view_style.h"

#include <QVBoxLayout>

namespace vlm::app {

BottomSheet::BottomSheet(QWidget* host, QWidget* content) : OverlayScrim(host, OverlayLayer::Band::sheets)
{
    setObjectName(QStringLiteral("bottomSheet"));
    setFocusPolicy(Qt::StrongFocus);
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("bottomSheetPanel"));
    panel->setAttribute(Qt::WA_StyledBackground);
    panel->setStyleSheet(QStringLiteral("QWidget#bottomSheetPanel { background: %1;"
                                        " border-top-left-radius: 24px; border-top-right-radius: 24px; }")
                             .arg(ViewStyle::css(AppTheme::kSurface)));
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(20, 16, 20, 20);
    content->setParent(panel);
    layout->addWidget(content);
    setPanel(panel, Placement::bottom);
    connect(this, &OverlayScrim::dismissRequested, this, &BottomSheet::dismiss);
    show();
    setFocus();
}

void BottomSheet::dismiss()
{
    settle(QVariant());
}

void BottomSheet::settle(const QVariant& value)
{
    if (_hasEnded)
        return;
    _hasEnded = true;
    emit settled(value);
    discard();
}

}  // namespace vlm::app
