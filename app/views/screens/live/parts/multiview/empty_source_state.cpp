/*
 * Builds a placeholder card with an off-camera icon, a "No cameras configured" line and a filled
 * button that runs the given connect action.
 */
#include "views/screens/live/parts/multiview/empty_source_state.h"

#include "l10n/app_localizations.h"
#include "theme/app_theme.h"
#include "theme/view_style.h"
#include "views/widgets/glyph_icon.h"
#include "views/widgets/theme_button.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vlm::app {

EmptySourceState::EmptySourceState(std::function<void()> onConnect, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("emptySourceState"));
    // A plain QWidget paints a style-sheet background only with this attribute set.
    setAttribute(Qt::WA_StyledBackground);
    // The selector names this object only, so the rounded translucent plate does not spread to the
    // child labels and button.
    setStyleSheet(QStringLiteral("QWidget#emptySourceState { background: rgba(255,255,255,15); border-radius: 8px; }"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);
    auto* icon = new QLabel(this);
    icon->setPixmap(GlyphIcon::pixmap(GlyphIcon::Kind::videocamOff, QColor(255, 255, 255, 150), 32));
    icon->setAlignment(Qt::AlignHCenter);
    column->addWidget(icon);
    auto* text = new QLabel(AppLocalizations::copy(QStringLiteral("No cameras configured"),
                                                   QStringLiteral("ยังไม่ได้ตั้งค่ากล้อง")),
                            this);
    text->setObjectName(QStringLiteral("emptySourceText"));
    text->setAlignment(Qt::AlignHCenter);
    text->setStyleSheet(QStringLiteral("color: #E6E8EA; font-weight: 600;"));
    column->addWidget(text);
    QPushButton* connectButton = themeButton(
        ButtonKind::filled, AppLocalizations::copy(QStringLiteral("Connect a camera"), QStringLiteral("เชื่อมต่อกล้อง")), this);
    connectButton->setObjectName(QStringLiteral("emptySourceConnect"));
    connectButton->setIcon(GlyphIcon::icon(GlyphIcon::Kind::plusCircle, Qt::white));
    // The button is expanding and fixed in height, so it spans the card's width.
    connectButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(connectButton, &QPushButton::clicked, this, [onConnect = std::move(onConnect)]() {
        // An empty connect action turns the tap into nothing instead of a call on an empty
        // function.
        if (onConnect)
            onConnect();
    });
    column->addWidget(connectButton);
}

}  // namespace vlm::app
