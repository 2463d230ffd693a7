/*
 * Lays out the two role buttons, Main and Cameras, in one grid that is rebuilt whenever the width
 * crosses kSideBySideFrom. Each button click is forwarded to its own signal.
 */
#include "role_setup.h"

#include "l10n/app_localizations.h"
#include "views/widgets/glyph_icon.h"
#include "views/widgets/theme_button.h"

#include <QGridLayout>
#include <QPushButton>
#include <QResizeEvent>

namespace vlm::app {

RoleSetup::RoleSetup(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("liveRoleSetup"));
    _grid = new QGridLayout(this);
    _grid->setContentsMargins(0, 0, 0, 0);
    _main = themeButton(ButtonKind::filled, QStringLiteral("Main"), this);
    _main->setObjectName(QStringLiteral("liveRoleMain"));
    _main->setIcon(GlyphIcon::icon(GlyphIcon::Kind::desktop, Qt::white));
    _cameras = themeButton(ButtonKind::outlined, AppLocalizations::copy(QStringLiteral("Cameras"), QStringLiteral("กล้อง")), this);
    _cameras->setObjectName(QStringLiteral("liveRoleCameras"));
    _cameras->setIcon(GlyphIcon::icon(GlyphIcon::Kind::videocam));
    connect(_main, &QPushButton::clicked, this, &RoleSetup::chooseMainRequested);
    connect(_cameras, &QPushButton::clicked, this, &RoleSetup::openCameraManagerRequested);
    // Arranges the buttons once before any resize, so the widget has a layout even if it is never
    // resized.
    _arrange(true);
}

void RoleSetup::_arrange(bool sideBySide)
{
    // _isArranged is false before the first call, so that call always builds the grid. Later calls
    // rebuild only when the arrangement changes.
    if (_isArranged && sideBySide == _isSideBySide)
        return;
    _isArranged = true;
    _isSideBySide = sideBySide;
    _grid->removeWidget(_main);
    _grid->removeWidget(_cameras);
    // Clears the second column's stretch left over from the side-by-side grid. Without this, the
    // stacked grid would keep an empty column sharing the width.
    _grid->setColumnStretch(1, 0);
    if (sideBySide) {
        _grid->setHorizontalSpacing(12);
        _grid->addWidget(_main, 0, 0);
        _grid->addWidget(_cameras, 0, 1);
        _grid->setColumnStretch(0, 1);
        _grid->setColumnStretch(1, 1);
    } else {
        _grid->setVerticalSpacing(8);
        _grid->addWidget(_main, 0, 0);
        _grid->addWidget(_cameras, 1, 0);
    }
}

void RoleSetup::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // With kSideBySideFrom at 560, a width of 560 puts the buttons side by side and 559 stacks
    // them, Main above Cameras.
    _arrange(event->size().width() >= kSideBySideFrom);
}

}  // namespace vlm::app
