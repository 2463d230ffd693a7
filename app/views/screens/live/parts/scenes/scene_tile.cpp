/*
 * Builds a scene tile: a dark miniature area holding a ScenePreview and a camera badge, with the
 * elided scene name below. setScene stores the scene and pushes it to the preview, badge and
 * label. The active scene gets a purple tint; other scenes get 60% white. ScenePreview rebuilds
 * its plan on each setScene and resize. It paints the plan in the largest centred 16:9 frame that
 * fits. The tile's eventFilter paints the miniature area's background and active dot.
 */
#include "views/screens/live/parts/scenes/scene_tile.h"

#include "l10n/app_localizations.h"
#include "theme/view_style.h"
#include "views/widgets/elided_label.h"
#include "views/widgets/glyph_icon.h"

#include <QAbstractButton>
#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace vlm::app {

// The camera badge of a scene tile: a crossed-out camera on red while the scene keeps its
// camera off, a camera on black otherwise.
class SceneCameraBadge : public QAbstractButton {
public:
    explicit SceneCameraBadge(QWidget* parent) : QAbstractButton(parent)
    {
        setObjectName(QStringLiteral("sceneCameraBadge"));
        setCursor(Qt::PointingHandCursor);
        // Tab reaches it; a click leaves the focus where it was.
        setFocusPolicy(Qt::TabFocus);
        setFixedSize(22, 22);
    }

    // The tooltip also serves as the accessible name, so both always give the same state and
    // action.
    void setCameraOff(bool off)
    {
        _isOff = off;
        setToolTip(off ? AppLocalizations::copy(QStringLiteral("Camera off in this scene — tap for on"),
                                                QStringLiteral("ฉากนี้กล้องปิด — แตะเพื่อเปิด"))
                       : AppLocalizations::copy(QStringLiteral("Camera on in this scene — tap for off"),
                                                QStringLiteral("ฉากนี้กล้องเปิด — แตะเพื่อปิด")));
        setAccessibleName(toolTip());
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // The disc is red at 90% opacity when the camera is off, black at 60% when it is on.
        QColor disc = _isOff ? QColor::fromRgba(ViewStyle::kRed) : QColor(Qt::black);
        disc.setAlphaF(_isOff ? 0.9 : 0.6);
        painter.setBrush(disc);
        painter.drawEllipse(QRectF(rect()));
        GlyphIcon::paint(painter, _isOff ? GlyphIcon::Kind::videocamOff : GlyphIcon::Kind::videocam, Qt::white,
                         QRectF(rect()).adjusted(4, 4, -4, -4));
    }

private:
    bool _isOff = false;
};

SceneTile::SceneTile(QWidget* parent) : TapTarget(parent)
{
    setObjectName(QStringLiteral("sceneTile"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(5);
    _miniatureArea = new QWidget(this);
    // The tile draws this area's background from eventFilter instead of a subclass.
    _miniatureArea->installEventFilter(this);
    auto* areaLayout = new QVBoxLayout(_miniatureArea);
    areaLayout->setContentsMargins(4, 4, 4, 4);
    _preview = new ScenePreview(_miniatureArea);
    // The preview and the name let mouse events pass through to the widgets beneath them.
    _preview->setAttribute(Qt::WA_TransparentForMouseEvents);
    areaLayout->addWidget(_preview);
    column->addWidget(_miniatureArea, 1);
    _name = new ElidedLabel(this);
    _name->setObjectName(QStringLiteral("sceneName"));
    _name->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont font = _name->font();
    font.setPixelSize(12);
    font.setBold(true);
    _name->setFont(font);
    _name->setStyleSheet(QStringLiteral("color: white;"));
    column->addWidget(_name);
    // The badge is created after the preview in the same parent, so it stacks above it. It sits at
    // the area's top-left, outside the layout, at its fixed 22 px size.
    _badge = new SceneCameraBadge(_miniatureArea);
    _badge->move(4, 4);
    // A badge click is re-emitted as the tile's cameraToggled signal.
    connect(_badge, &QAbstractButton::clicked, this, &SceneTile::cameraToggled);
}

QAbstractButton* SceneTile::cameraBadge() const
{
    return _badge;
}

void SceneTile::setScene(const CameraPreset& scene, const LocalCameraVmState& state, bool isActive)
{
    _scene = scene;
    _isActive = isActive;
    // Active tiles use full purple; inactive tiles use white at 0.6 alpha, which paintScenePreview
    // multiplies into each cell's fill.
    QColor tint = isActive ? QColor::fromRgba(ViewStyle::kPurple) : QColor(255, 255, 255);
    if (!isActive)
        tint.setAlphaF(0.6);
    _preview->setScene(scene, state, tint);
    _badge->setCameraOff(scene.cameraOff);
    _name->setFullText(QString::fromStdString(scene.name));
    setAccessibleName(QString::fromStdString(scene.name));
    update();
}

bool SceneTile::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true marks the paint as handled, so the area's own paintEvent does not also run.
    if (watched == _miniatureArea && event->type() == QEvent::Paint) {
        QPainter painter(_miniatureArea);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x0B, 0x0D, 0x0F));
        painter.drawRoundedRect(QRectF(_miniatureArea->rect()), 6, 6);
        if (_isActive) {
            painter.setBrush(QColor::fromRgba(ViewStyle::kPurple));
            // A 9 px purple dot, 5 px in from the top-right corner, marks the active scene.
            painter.drawEllipse(QRectF(_miniatureArea->width() - 5 - 9, 5, 9, 9));
        }
        return true;
    }
    // Every other event, and every other watched object, goes to TapTarget's filter.
    return TapTarget::eventFilter(watched, event);
}

void SceneTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = _isActive ? QColor::fromRgba(ViewStyle::kPurple) : QColor(Qt::white);
    // The active fill is purple at 16% opacity; the inactive fill is white at 5%.
    fill.setAlphaF(_isActive ? 0.16 : 0.05);
    QColor border = _isActive ? QColor::fromRgba(ViewStyle::kPurple) : QColor(Qt::white);
    if (!_isActive)
        border.setAlphaF(0.1);
    // Active tiles get a 1.5 px fully opaque border. The rectangle is inset by half the pen width
    // so the stroke stays inside the widget.
    const qreal width = _isActive ? 1.5 : 1.0;
    painter.setPen(QPen(border, width));
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2), 12, 12);
}

ScenePreview::ScenePreview(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("scenePreview"));
}

void ScenePreview::setScene(const CameraPreset& scene, const LocalCameraVmState& state, const QColor& tint)
{
    _scene = scene;
    // The preview keeps its own copy of the state, so it can rebuild the plan on resize without
    // the caller.
    _state = state;
    _tint = tint;
    _replan();
}

QRectF ScenePreview::frame() const
{
    // Largest 16:9 rectangle that fits, centred. For example, a 200x90 widget gives a 160x90 frame
    // at x = 20.
    const double width = std::min(double(this->width()), this->height() * 16.0 / 9.0);
    const double height = width * 9.0 / 16.0;
    return {(this->width() - width) / 2, (this->height() - height) / 2, width, height};
}

void ScenePreview::_replan()
{
    // The plan depends on the frame size, which is why resizeEvent rebuilds it too.
    _plan = scenePreviewPlan(_scene, _state, frame().size());
    update();
}

void ScenePreview::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    _replan();
}

void ScenePreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The plan's boxes are frame-local, so the painter is moved to the frame's top-left first.
    painter.translate(frame().topLeft());
    paintScenePreview(painter, _plan, _tint);
}

}  // namespace vlm::app
