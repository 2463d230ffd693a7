/*
 * Builds a column of this device's cameras from a snapshot. Nothing here updates afterwards, so a
 * changed list or active id needs a new widget. Each row is a pressable surface that selects its
 * camera; it shows a glyph, an elided name, an Active tag on the active row, and edit and remove
 * buttons. An Add camera button always ends the column. Every callback comes from Actions and is
 * checked at click time, so any of them may be left empty.
 */
#include "views/screens/live/parts/sources/compact_local_cameras.h"

#include "l10n/app_localizations.h"
#include "theme/view_style.h"
#include "views/widgets/elided_label.h"
#include "views/widgets/glyph_icon.h"
#include "views/widgets/pressable_surface.h"
#include "views/widgets/theme_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace vlm::app {
namespace {

// Shared look of the edit and remove buttons: a flat tool button with a translucent white glyph.
// The tooltip also serves as the accessible name.
QToolButton* localCameraButton(GlyphIcon::Kind icon, const QString& tooltip, const QString& name, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(GlyphIcon::icon(icon, QColor(255, 255, 255, 190)));
    button->setAutoRaise(true);
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

}  // namespace

CompactLocalCameras::CompactLocalCameras(const std::vector<LocalCameraSource>& cameras,
                                         const std::optional<std::string>& activeId, Actions actions, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("compactLocalCameras"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    // With no cameras, a hint stands in for the rows, and Add camera is still added below it.
    if (cameras.empty()) {
        auto* empty = new QLabel(AppLocalizations::copy(QStringLiteral("Add a camera source URL so the Main controller can select it."),
                                                        QStringLiteral("เพิ่ม URL ของกล้องเพื่อให้เครื่อง Main เลือกใช้งานได้")),
                                 this);
        empty->setObjectName(QStringLiteral("localCamerasEmpty"));
        empty->setWordWrap(true);
        empty->setAlignment(Qt::AlignCenter);
        empty->setStyleSheet(QStringLiteral("color: #9AA0A6; font-size: 12px; padding: 8px;"));
        column->addWidget(empty);
    }
    for (const LocalCameraSource& camera : cameras) {
        // An activeId of nullopt never equals a camera id, so then no row is marked active.
        const bool isActive = activeId == camera.id;
        const std::string id = camera.id;
        // The row captures copies of select and the id, not this or the Actions object.
        auto* row = new PressableSurface([select = actions.select, id]() {
            if (select)
                select(id);
        }, this);
        // Object names carry the camera id, for example localCameraRow:cam1, so each row can be
        // found by name.
        row->setObjectName(QString::fromStdString("localCameraRow:" + camera.id));
        row->setCursor(Qt::PointingHandCursor);
        // Needed for the row's stylesheet background to be painted on this widget.
        row->setAttribute(Qt::WA_StyledBackground);
        row->setStyleSheet(isActive ? QStringLiteral("background: rgba(108,92,231,40); border-radius: 8px;")
                                    : QStringLiteral("background: rgba(255,255,255,8); border-radius: 8px;"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(10, 4, 4, 4);
        line->setSpacing(8);
        auto* icon = new QLabel(row);
        // Device cameras show the camera glyph; every other kind shows the broadcast glyph.
        icon->setPixmap(GlyphIcon::pixmap(camera.kind == LocalCameraSourceKind::deviceCamera ? GlyphIcon::Kind::videocam
                                                                                              : GlyphIcon::Kind::broadcast,
                                          QColor(255, 255, 255, 200), 16));
        line->addWidget(icon);
        auto* name = new ElidedLabel(row);
        name->setFullText(QString::fromStdString(camera.name));
        // Active rows also get a bold name: weight 700 against 400.
        name->setStyleSheet(QStringLiteral("background: transparent; color: white; font-weight: %1;").arg(isActive ? 700 : 400));
        line->addWidget(name, 1);
        if (isActive) {
            auto* tag = new QLabel(AppLocalizations::copy(QStringLiteral("Active"), QStringLiteral("ใช้งาน")), row);
            tag->setObjectName(QStringLiteral("localCameraActive"));
            tag->setStyleSheet(QStringLiteral("background: #6C5CE7; color: white; border-radius: 6px; font-size: 10px;"
                                              " font-weight: 700; padding: 1px 6px;"));
            line->addWidget(tag);
        }
        QToolButton* edit = localCameraButton(GlyphIcon::Kind::pencil,
                                      AppLocalizations::copy(QStringLiteral("Edit camera"), QStringLiteral("แก้ไขกล้อง")),
                                      QStringLiteral("localCameraEdit"), row);
        // The whole LocalCameraSource is copied into the lambda, so edit and remove receive the
        // camera as it was when the row was built.
        connect(edit, &QToolButton::clicked, this, [edit = actions.edit, camera]() {
            if (edit)
                edit(camera);
        });
        line->addWidget(edit);
        QToolButton* remove = localCameraButton(GlyphIcon::Kind::close,
                                        AppLocalizations::copy(QStringLiteral("Remove camera"), QStringLiteral("ลบกล้อง")),
                                        QStringLiteral("localCameraRemove"), row);
        connect(remove, &QToolButton::clicked, this, [remove = actions.remove, camera]() {
            if (remove)
                remove(camera);
        });
        line->addWidget(remove);
        column->addWidget(row);
    }
    QPushButton* add = themeButton(ButtonKind::outlined,
                                   AppLocalizations::copy(QStringLiteral("Add camera"), QStringLiteral("เพิ่มกล้อง")), this);
    add->setObjectName(QStringLiteral("localCameraAdd"));
    add->setIcon(GlyphIcon::icon(GlyphIcon::Kind::plus));
    // add is checked only when clicked; if it is empty the button does nothing.
    connect(add, &QPushButton::clicked, this, [add = actions.add]() {
        if (add)
            add();
    });
    // Right alignment gives the button its own width instead of stretching it across the column.
    column->addWidget(add, 0, Qt::AlignRight);
}

}  // namespace vlm::app
