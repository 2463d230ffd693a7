/*
 * Shows one camera as a clickable row and turns clicks into requests. setValues stores the camera
 * and its active flag and fills the name, subtitle and tag; _applyLook then restyles the tile and
 * the frame for that flag. The signals carry no arguments: the owner reads camera() when it
 * receives one. openMenu builds a new PopupMenu on each opening, and menu() returns the latest
 * one.
 */
#include "local_camera_row.h"

#include "theme/app_theme.h"
#include "theme/view_style.h"
#include "views/screens/camera/cards/camera_palette.h"
#include "views/screens/camera/cards/camera_source_subtitle.h"
#include "views/screens/camera/cards/mini_tag.h"
#include "views/screens/camera/local_camera_texts.h"
#include "views/widgets/elided_label.h"
#include "views/widgets/glyph_icon.h"
#include "views/widgets/icon_control.h"
#include "views/widgets/popup_menu.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace vlm::app {

LocalCameraRow::LocalCameraRow(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("localCameraRow"));
    setCursor(Qt::PointingHandCursor);
    setMinimumWidth(0);
    // Ignored width lets the grid decide the width, not the text, and the ElidedLabels shorten to
    // fit. The height stays fixed.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 8, 4, 8);
    row->setSpacing(10);
    _tile = new QLabel(this);
    _tile->setObjectName(QStringLiteral("rowTile"));
    // A 44-pixel square holding the 22-pixel kind glyph set by _applyLook.
    _tile->setFixedSize(44, 44);
    _tile->setAlignment(Qt::AlignCenter);
    row->addWidget(_tile);

    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    auto* nameLine = new QHBoxLayout;
    nameLine->setSpacing(6);
    _name = new ElidedLabel(this);
    _name->setObjectName(QStringLiteral("rowName"));
    // Stretch 1 gives the name the spare width, so the tag keeps its own size right after it.
    nameLine->addWidget(_name, 1);
    _activeTag = new MiniTag(LocalCameraTexts::active(), CameraPalette::kAccent, this);
    nameLine->addWidget(_activeTag);
    column->addLayout(nameLine);
    _subtitle = new ElidedLabel(this);
    _subtitle->setObjectName(QStringLiteral("rowSubtitle"));
    _subtitle->setFont(AppTheme::font(TextRole::bodySmall));
    _subtitle->setStyleSheet(QStringLiteral("color: %1;").arg(ViewStyle::css(CameraPalette::kMuted)));
    column->addWidget(_subtitle);
    row->addLayout(column, 1);

    _menuButton = new QToolButton(this);
    _menuButton->setObjectName(QStringLiteral("rowMenu"));
    _menuButton->setIcon(GlyphIcon::icon(GlyphIcon::Kind::more, ViewStyle::color(CameraPalette::kMuted)));
    _menuButton->setToolTip(LocalCameraTexts::cameraActions());
    IconControl::setName(_menuButton, LocalCameraTexts::cameraActions());
    _menuButton->setAutoRaise(true);
    _menuButton->setFixedSize(36, 36);
    // The button opens the menu; the row's own click handling is in mouseReleaseEvent.
    connect(_menuButton, &QToolButton::clicked, this, &LocalCameraRow::openMenu);
    row->addWidget(_menuButton);
}

void LocalCameraRow::setValues(const LocalCameraSource& camera, bool isActive)
{
    // _hasValues makes the first call apply even when the values equal the default _camera and
    // false.
    if (_hasValues && camera == _camera && isActive == _isActive)
        return;
    _hasValues = true;
    _camera = camera;
    _isActive = isActive;
    _name->setFullText(QString::fromStdString(camera.name));
    const QString subtitle = cameraSourceSubtitle(camera);
    _subtitle->setFullText(subtitle);
    // An empty subtitle is hidden, so it takes no space under the name.
    _subtitle->setVisible(!subtitle.isEmpty());
    _activeTag->setVisible(isActive);
    _applyLook();
}

// Any earlier menu is released with deleteLater, which defers its deletion to the event loop
// instead of destroying it here.
void LocalCameraRow::openMenu()
{
    if (_menu)
        _menu->deleteLater();
    _menu = new PopupMenu(this);
    _menu->setObjectName(QStringLiteral("cameraActionsMenu"));
    // kMenuItemHeight (48) becomes e.g. "min-height: 48px" for both the menu items and any push
    // buttons inside the menu.
    _menu->setStyleSheet(QStringLiteral("QMenu::item { min-height: %1px; padding: 0 24px; }"
                                        " QMenu QPushButton { min-height: %1px; }")
                             .arg(kMenuItemHeight));
    // Each entry's triggered signal goes straight to a row signal; the "select" entry is labelled
    // with the Active text.
    connect(_menu->addEntry(LocalCameraTexts::active(), QStringLiteral("select")), &QAction::triggered, this,
            &LocalCameraRow::selectRequested);
    connect(_menu->addEntry(LocalCameraTexts::editCamera(), QStringLiteral("edit")), &QAction::triggered, this,
            &LocalCameraRow::editRequested);
    connect(_menu->addDangerEntry(LocalCameraTexts::removeCamera(), QStringLiteral("remove")), &QAction::triggered,
            this, &LocalCameraRow::removeRequested);
    _menu->popupBelow(_menuButton);
}

void LocalCameraRow::mouseReleaseEvent(QMouseEvent* event)
{
    // The base handler runs first. The select request follows only for a left-button release
    // inside the row, so a press dragged out and released elsewhere selects nothing.
    QFrame::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit selectRequested();
}

void LocalCameraRow::_applyLook()
{
    const QRgb tone = _isActive ? CameraPalette::kAccent : CameraPalette::kMuted;
    // deviceCamera gets the videocam glyph; every other kind gets broadcast.
    _tile->setPixmap(GlyphIcon::pixmap(_camera.kind == LocalCameraSourceKind::deviceCamera ? GlyphIcon::Kind::videocam
                                                                                         : GlyphIcon::Kind::broadcast,
                                       ViewStyle::color(tone), 22));
    ViewStyle::setCss(_tile, QStringLiteral("QLabel#rowTile { background: %1; border-radius: 10px; }")
                                 .arg(ViewStyle::css(tone, _isActive ? 0.14 : 0.08)));
    _name->setFont(AppTheme::font(TextRole::titleSmall, _isActive ? 700 : 500));
    ViewStyle::setCss(this, _isActive ? QStringLiteral("QFrame#localCameraRow { background: %1; border: 1px solid %2;"
                                                       " border-radius: 8px; }")
                                            .arg(ViewStyle::css(CameraPalette::kAccent, 0.06),
                                                 ViewStyle::css(CameraPalette::kAccent, 0.35))
                                      : QStringLiteral("QFrame#localCameraRow { background: white; border: 1px solid %1;"
                                                       " border-radius: 8px; }")
                                            .arg(ViewStyle::css(CameraPalette::kFaintBorder)));
}

}  // namespace vlm::app
