/*
 * Wraps the camera section in a collapsible panel. A clickable header shows a title, a linked-node
 * count and an arrow, and a header click flips the section's visibility. The count is bound to the
 * view model on its own, so it stays current whether the panel is open or closed. Because the
 * section defers rebuilds while hidden, a closed panel does no row work.
 */
#include "views/screens/live/parts/sources/manage_cameras_panel.h"

#include "l10n/app_localizations.h"
#include "viewmodels/camera/local_camera_slice.h"
#include "views/screens/live/parts/sources/camera_section.h"
#include "views/widgets/glyph_icon.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace vlm::app {
namespace {

// Counts the same nodes CameraSection lists: visible nodes other than this device.
int linkedNodeCount(const LocalCameraVmState& state)
{
    int count = 0;
    for (const LocalCameraNode& node : state.visibleNodes()) {
        if (node.id != state.localNodeId)
            ++count;
    }
    return count;
}

}  // namespace

bool ManageCamerasPanel::startsOpen(const LocalCameraVmState& state)
{
    // The panel starts open only when there is nothing to show yet, meaning no local cameras and
    // no other nodes.
    return state.localCameras.empty() && linkedNodeCount(state) == 0;
}

ManageCamerasPanel::ManageCamerasPanel(LocalCameraViewModel& camera, CameraDialog cameraDialog, QWidget* parent)
    : QWidget(parent), _camera(camera)
{
    setObjectName(QStringLiteral("manageCamerasPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    _header = new QWidget(this);
    _header->setObjectName(QStringLiteral("manageCamerasHeader"));
    _header->setCursor(Qt::PointingHandCursor);
    // The header is a plain widget, so its clicks reach the panel through this event filter.
    _header->installEventFilter(this);
    auto* row = new QHBoxLayout(_header);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(6);
    auto* icon = new QLabel(_header);
    icon->setPixmap(GlyphIcon::pixmap(GlyphIcon::Kind::videocam, QColor(0xE6, 0xE8, 0xEA), 18));
    row->addWidget(icon);
    auto* title = new QLabel(AppLocalizations::copy(QStringLiteral("Manage cameras"), QStringLiteral("จัดการกล้อง")), _header);
    title->setStyleSheet(QStringLiteral("color: #E6E8EA; font-weight: 700; font-size: 14px;"));
    row->addWidget(title);
    _linked = new QLabel(_header);
    _linked->setObjectName(QStringLiteral("manageCamerasLinked"));
    _linked->setStyleSheet(QStringLiteral("color: #9AA0A6; font-size: 12px;"));
    row->addWidget(_linked);
    row->addStretch(1);
    _expand = new QLabel(_header);
    row->addWidget(_expand);
    column->addWidget(_header);
    // cameraDialog is moved into the section; the panel keeps no copy of it.
    _section = new CameraSection(camera, std::move(cameraDialog), this);
    column->addWidget(_section);

    // Set once, when the panel is made; after that only the operator opens and closes it.
    setOpen(startsOpen(camera.state()));
    bindCameraSlice(
        this, camera, LocalCameraFieldSet{LocalCameraField::role, LocalCameraField::localNodeId, LocalCameraField::remoteNodes},
        linkedNodeCount, [this](int count) {
            // With no linked nodes the label is hidden; a count of 3 reads "· 3 linked".
            _linked->setVisible(count > 0);
            _linked->setText(AppLocalizations::copy(QStringLiteral("· %1 linked"), QStringLiteral("· %1 เชื่อม")).arg(count));
        });
}

void ManageCamerasPanel::setOpen(bool open)
{
    _isOpen = open;
    // While the section is hidden, its rebuilds wait until it is shown again.
    _section->setVisible(open);
    _expand->setPixmap(GlyphIcon::pixmap(open ? GlyphIcon::Kind::arrowUp : GlyphIcon::Kind::arrowDown,
                                         QColor(255, 255, 255, 170), 18));
}

QString ManageCamerasPanel::linkedText() const
{
    // isVisibleTo(this) checks the label relative to the panel only, so the text is still reported
    // while the panel itself is hidden.
    return _linked->isVisibleTo(this) ? _linked->text() : QString();
}

bool ManageCamerasPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Only left-button releases on the header toggle the panel; the event is then consumed, so the
    // header never sees it.
    if (watched == _header && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        setOpen(!_isOpen);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace vlm::app
