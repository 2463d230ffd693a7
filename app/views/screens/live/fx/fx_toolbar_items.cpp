// The lower-third and image-overlay rows listed under their Branding rows.
#include "editors/picture_thumb.h"
#include "fx_controls.h"
#include "fx_labels.h"
#include "fx_toolbar.h"
#include "l10n/app_localizations.h"
#include "util/launch_task.h"
#include "viewmodels/camera/local_camera_view_model.h"
#include "views/widgets/elided_label.h"
#include "views/widgets/icon_control.h"
#include "views/widgets/toggle_switch.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace vlm::app {

namespace {

// Left margin of every item row, written as a sum of three widths (10 + 34 + 12 = 56 px), so each
// item's switch starts indented under its Branding row.
constexpr int kItemIndent = 10 + 34 + 12;
constexpr int kThumbSide = 28;
// Each Smaller or Bigger tap moves an image's scale by this step, and the result is clamped to
// kImageMinimum..kImageMaximum; for example, 0.92 + 0.05 = 0.97 is stored as 0.95.
constexpr double kImageStep = 0.05;
constexpr double kImageMinimum = 0.1;
constexpr double kImageMaximum = 0.95;

// Builds a parentless auto-raise tool button with its icon tinted white at 80% opacity. The layout
// in itemRow adopts it. An empty action leaves the button disabled and unconnected, so callers
// pass nullptr to grey out a step that cannot apply.
QToolButton* itemButton(GlyphIcon::Kind icon, const QString& tooltip, const QString& objectName,
                        std::function<void()> action)
{
    auto* button = new QToolButton;
    button->setObjectName(objectName);
    button->setAutoRaise(true);
    button->setIcon(GlyphIcon::icon(icon, QColor::fromRgbF(1, 1, 1, 0.8f)));
    IconControl::setName(button, tooltip);
    button->setEnabled(static_cast<bool>(action));
    if (action)
        QObject::connect(button, &QToolButton::clicked, button, [action]() { action(); });
    return button;
}

// A dim one-line text that runs an action when tapped.
class ItemText : public ElidedLabel {
public:
    // With an empty onTap the label keeps the default cursor, and every click falls through to
    // ElidedLabel.
    ItemText(const QString& text, std::function<void()> onTap) : _onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("fxItemText"));
        setFullText(text);
        setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 160);"));
        if (_onTap)
            setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Only a left-button release is consumed, and only when a tap action exists. Other
        // buttons, and labels without an action, take the base handling.
        if (_onTap && event->button() == Qt::LeftButton) {
            event->accept();
            _onTap();
            return;
        }
        ElidedLabel::mouseReleaseEvent(event);
    }

private:
    std::function<void()> _onTap;
};

// Lays parts out left to right in the given order. The part that equals text gets stretch 1, so it
// takes the spare width and elides its text. If text is not among the parts, a trailing stretch
// packs them to the left. The row has no parent until the caller's layout takes it.
QWidget* itemRow(const QString& objectName, const std::vector<QWidget*>& parts, QWidget* text)
{
    auto* row = new QWidget;
    row->setObjectName(objectName);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(kItemIndent, 0, 4, 0);
    layout->setSpacing(8);
    bool textPlaced = false;
    for (QWidget* part : parts) {
        if (part == text) {
            layout->addWidget(part, 1);
            textPlaced = true;
        } else {
            layout->addWidget(part);
        }
    }
    if (!textPlaced)
        layout->addStretch(1);
    return row;
}

}  // namespace

// Every lambda captures the camera pointer and a copy of the id, not the lowerThird argument, so
// clicks still reach the right item later. Tapping the title and tapping the pencil start the same
// editor coroutine. A blank or whitespace-only title is shown as "Untitled".
QWidget* FxToolbar::_lowerThirdRow(const ProgramLowerThird& lowerThird)
{
    LocalCameraViewModel* camera = _models.camera;
    const std::string id = lowerThird.id;
    const QString title = QString::fromStdString(lowerThird.title);
    auto* text = new ItemText(title.trimmed().isEmpty() ? fxText("Untitled", "ยังไม่ตั้งชื่อ") : title,
                              [this, id]() { launch(_editLowerThird(id)); });
    return itemRow(QStringLiteral("fxLowerThirdItem"),
                   {fxSwitch([camera, id](bool on) { camera->updateLowerThird(id, on); }, lowerThird.shown), text,
                    itemButton(GlyphIcon::Kind::pencil, fxText("Edit", "แก้ไข"), QStringLiteral("fxItemEdit"),
                               [this, id]() { launch(_editLowerThird(id)); }),
                    itemButton(GlyphIcon::Kind::close, fxText("Remove", "ลบ"), QStringLiteral("fxItemRemove"),
                               [camera, id]() { camera->removeLowerThird(id); })},
                   text);
}

// position is zero-based and is shown plus one. For example, position 0 with scale 0.35 reads
// "Image 1  ·  35%", with the percentage rounded by lround.
QWidget* FxToolbar::_imageOverlayRow(const ProgramImageOverlay& overlay, int position)
{
    LocalCameraViewModel* camera = _models.camera;
    const std::string id = overlay.id;
    const double scale = overlay.scale;
    // bump starts from the scale captured when the row was built and clamps the sum. For example,
    // 0.12 - 0.05 = 0.07 is stored as 0.1.
    const auto bump = [camera, id, scale](double step) {
        camera->setImageOverlayScale(id, std::clamp(scale + step, kImageMinimum, kImageMaximum));
    };
    auto* text = new ItemText(fxText("Image", "รูป") + QStringLiteral(" ") + QString::number(position + 1) +
                                  QStringLiteral("  ·  ") + QString::number(std::lround(scale * 100)) +
                                  QStringLiteral("%"),
                              {});
    return itemRow(
        QStringLiteral("fxImageOverlayItem"),
        {fxSwitch([camera, id](bool on) { camera->setImageOverlayShown(id, on); }, overlay.shown),
         new PictureThumb(*_thumbnails, QString::fromStdString(overlay.path), kThumbSide, 6), text,
         itemButton(GlyphIcon::Kind::arrowDown, fxText("Smaller", "เล็กลง"), QStringLiteral("fxItemSmaller"),
                    scale > 0.11 ? std::function<void()>([bump]() { bump(-kImageStep); }) : nullptr),
         itemButton(GlyphIcon::Kind::plusCircle, fxText("Bigger", "ใหญ่ขึ้น"), QStringLiteral("fxItemBigger"),
                    scale < 0.94 ? std::function<void()>([bump]() { bump(kImageStep); }) : nullptr),
         itemButton(GlyphIcon::Kind::close, fxText("Remove", "ลบ"), QStringLiteral("fxItemRemove"),
                    [camera, id]() { camera->removeImageOverlay(id); })},
        text);
}

}  // namespace vlm::app
