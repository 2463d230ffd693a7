/*
 * Shows one camera as a row: a radio tool button whose glyph marks whether the camera is active,
 * its name and source line in elided labels, and an "Active" chip shown only on the active camera.
 * setValues stores the selection callback. A click on the radio button and a left-button release
 * on the row both call it. An empty callback disables the button, dims the mark and restores the
 * arrow cursor.
 */
#include "views/screens/camera/panels/remote_camera_row.h"

#include "models/camera/local_camera_source.h"
#include "views/screens/camera/cards/camera_palette.h"
#include "views/screens/camera/cards/camera_source_subtitle.h"
#include "views/screens/camera/cards/status_chip.h"
#include "views/screens/camera/panels/panel_texts.h"
#include "views/widgets/elided_label.h"
#include "views/widgets/glyph_icon.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace vlm::app {

RemoteCameraRow::RemoteCameraRow(QWidget* parent)
    : QWidget(parent),
      _radio(new QToolButton(this)),
      _name(new ElidedLabel(this)),
      _subtitle(new ElidedLabel(this)),
      _chip(new StatusChip(QString(), CameraPalette::kMuted, this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 4, 8, 4);
    row->setSpacing(8);
    _radio->setAutoRaise(true);
    _radio->setToolTip(PanelTexts::active());
    row->addWidget(_radio);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    _name->setTextFormat(Qt::PlainText);
    _name->setStyleSheet(QStringLiteral("font-weight: 600;"));
    texts->addWidget(_name);
    _subtitle->setTextFormat(Qt::PlainText);
    _subtitle->setStyleSheet(QStringLiteral("color: #6B6F84; font-size: 11px;"));
    texts->addWidget(_subtitle);
    row->addLayout(texts, 1);
    // The chip text is fixed here; setValues only shows or hides it.
    _chip->setValues(PanelTexts::active(), CameraPalette::kAccent);
    row->addWidget(_chip);
    connect(_radio, &QToolButton::clicked, this, [this]() {
        if (_onSelect)
            _onSelect();
    });
}

void RemoteCameraRow::setValues(const LocalCameraSource& camera, bool isActive, std::function<void()> onSelect)
{
    _onSelect = std::move(onSelect);
    const bool canSelect = bool(_onSelect);
    // An active camera gets the accent colour and others get the muted one. A row without a
    // callback then drops to 40% opacity, so it still shows which camera is active but looks
    // inert.
    QColor mark = QColor::fromRgba(isActive ? CameraPalette::kAccent : CameraPalette::kMuted);
    if (!canSelect)
        mark.setAlphaF(0.4f);
    _radio->setIcon(GlyphIcon::icon(isActive ? GlyphIcon::Kind::checkCircle : GlyphIcon::Kind::ring, mark));
    _radio->setEnabled(canSelect);
    _name->setFullText(QString::fromStdString(camera.name));
    _subtitle->setFullText(cameraSourceSubtitle(camera));
    _chip->setVisible(isActive);
    setCursor(canSelect ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

QString RemoteCameraRow::name() const
{
    return _name->fullText();
}

void RemoteCameraRow::mouseReleaseEvent(QMouseEvent* event)
{
    // Only a left-button release selects; the call is skipped while the row has no callback.
    if (event->button() == Qt::LeftButton && _onSelect)
        _onSelect();
}

}  // namespace vlm::app
