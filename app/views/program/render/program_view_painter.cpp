/*
 * Paints one program view: black first, then the primary area and each shown layout cell where
 * ProgramGeometry places them. ViewPainter pairs the view, whose state decides what goes where,
 * with a newest snapshot that is searched first for camera frames and decoded pictures, so an
 * outgoing layout still shows live pixels. Each area falls back in turn: a set picture, a camera
 * surface, a plain dark surface while broadcasting, then a hint to tap. paintMonitorFallback uses
 * paintSurface alone over the whole canvas.
 */
#include "views/program/render/program_view_painter.h"

#include "views/program/render/program_palette.h"
#include "views/program/render/placeholder_painter.h"
#include "views/program/render/program_geometry.h"
#include "views/program/render/rounded_surface.h"
#include "views/program/render/video_surface.h"

#include <QPainter>

#include <cmath>

namespace vlm::app {

namespace {

constexpr double kSurfaceRadius = 8;
constexpr double kInsetRadius = 6;
constexpr double kInsetFrameWidth = 1.5;
constexpr double kInsetFrameOpacity = 0.85;
constexpr double kHintBorderOpacity = 0.08;
constexpr double kEmptyIconOpacity = 0.4;
// The empty program's hint never goes on air; grown, it stays legible on a small monitor.
constexpr double kEmptyHintScale = 2;

class ViewPainter {
public:
    ViewPainter(QPainter& painter, const ProgramSnapshot& view, const ProgramSnapshot& newest, std::int64_t timeMs)
        : _painter(painter), _view(view), _newest(newest), _timeMs(timeMs),
          _isRounded(view.state.programFx.roundedCorners)
    {
    }

    void paint(QSizeF canvas)
    {
        _painter.fillRect(QRectF(QPointF(0, 0), canvas), Qt::black);
        const ProgramGeometry geometry = ProgramGeometry::of(_view.state, canvas);
        _paintPrimary(geometry.primary);
        for (int slot = 0; slot < int(geometry.cells.size()); ++slot) {
            if (!geometry.cells[slot].isEmpty())
                _paintCell(slot, geometry.cells[slot], geometry.isInset[slot]);
        }
    }

    void paintSurface(const QRectF& area, const VideoSurfaceInput& input)
    {
        const QString key = input.source ? sourceKeyFor(*input.source, input.isLocal) : QString();
        // An empty key, from a camera with no usable stream, is never looked up, and the surface
        // is drawn without a frame.
        const SourceFrame* frame = key.isEmpty() ? nullptr : _frame(key);
        paintVideoSurface(_painter, area, VideoSurfaceLook::of(input, frame, _view.thai), _timeMs);
    }

private:
    const SourceFrame* _frame(const QString& key) const
    {
        // The pointer refers into a snapshot's map, so it stays valid only while that snapshot
        // lives unchanged; paintSurface uses it at once.
        if (auto it = _newest.sources.constFind(key); it != _newest.sources.constEnd())
            return &it.value();
        if (auto it = _view.sources.constFind(key); it != _view.sources.constEnd())
            return &it.value();
        return nullptr;
    }

    // Null when the file is not decoded (yet, or at all).
    QImage _picture(const std::string& path) const
    {
        const QString key = QString::fromStdString(path);
        // A picture that is present in newest but not yet decoded falls back to the view's copy.
        // value() yields a null image when neither snapshot has the picture.
        if (auto it = _newest.pictures.constFind(key); it != _newest.pictures.constEnd() && !it->isNull())
            return it.value();
        return _view.pictures.value(key);
    }

    double _radius() const { return _isRounded ? kSurfaceRadius : 0.0; }

    void _paintPrimary(const QRectF& area)
    {
        const std::string& imagePath = _view.state.programFx.programImagePath;
        // A picture that has not decoded falls through to the camera, so the area does not stay
        // blank while a picture loads.
        if (!imagePath.empty()) {
            const QImage picture = _picture(imagePath);
            if (!picture.isNull()) {
                paintRoundedPicture(_painter, area, _radius(), picture);
                return;
            }
        }
        if (const auto camera = _view.state.programCamera()) {
            paintSurface(area, {camera, _view.programIsLocal, _view.programLive,
                                QColor::fromRgba(VideoSurfaceLook::kLiveAccent), QString::fromStdString(camera->name),
                                false, _view.showsStatusPill, _isRounded});
            return;
        }
        if (_view.broadcastActive) {
            // Nothing that asks for a tap goes on air.
            _painter.fillRect(area, QColor::fromRgba(ProgramPalette::kSurface));
            return;
        }
        QColor icon = Qt::white;
        icon.setAlphaF(float(kEmptyIconOpacity));
        paintPlaceholder(_painter, area,
                         {GlyphIcon::Kind::videocamOff, programText(_view.thai, "No program output", "ยังไม่มีภาพออกอากาศ"),
                          programText(_view.thai, "Tap here or hold a camera tile to put it on air",
                               "แตะตรงนี้ หรือกดค้างที่การ์ดกล้องเพื่อออกอากาศ"),
                          icon, true, kEmptyHintScale});
    }

    void _paintCell(int slot, const QRectF& area, bool isInset)
    {
        const auto& state = _view.state;
        // Only insets get a frame, and none in borderless layouts. The placeholder box takes the
        // frame's radius so that the fill and the outline share one curve.
        const bool isFramed = isInset && !state.programFx.layoutBorderless;
        const double boxRadius = isFramed && _isRounded ? kInsetRadius : 0.0;
        const auto layoutSlot = state.programLayoutSlot(slot);
        if (layoutSlot && layoutSlot->isImage()) {
            const QImage picture = _picture(layoutSlot->imagePath);
            // An image slot whose file has not decoded shows a broken-image box instead of its
            // picture.
            if (!picture.isNull())
                paintRoundedPicture(_painter, area, _radius(), picture);
            else
                paintRoundedContent(_painter, area, boxRadius, [](QPainter& painter, const QRectF& box) {
                    paintIconBox(painter, box, GlyphIcon::Kind::brokenImage, 0);
                });
        } else if (const auto camera = state.layoutSlotCamera(slot)) {
            // A slot camera is marked local, and passed as live, only when it belongs to the local
            // main node. The same flag lets sourceKeyFor pick the device key.
            const bool isLocal = state.isLocalMainNodeId(layoutSlot->nodeId);
            paintSurface(area, {camera, isLocal, isLocal, QColor::fromRgba(VideoSurfaceLook::kSlotAccent),
                                QString::fromStdString(camera->name), false, false, _isRounded, _view.showsStatusPill});
        } else if (_view.broadcastActive) {
            paintRoundedContent(_painter, area, boxRadius, [](QPainter& painter, const QRectF& box) {
                painter.fillRect(box, QColor::fromRgba(ProgramPalette::kSurface));
            });
        } else {
            paintRoundedContent(_painter, area, boxRadius, [](QPainter& painter, const QRectF& box) {
                paintIconBox(painter, box, GlyphIcon::Kind::plusCircle, kHintBorderOpacity);
            });
        }
        // The frame is drawn last, so it sits over whatever the cell holds.
        if (isFramed)
            _paintInsetFrame(area, boxRadius);
    }

    void _paintInsetFrame(const QRectF& area, double radius)
    {
        _painter.save();
        _painter.setRenderHint(QPainter::Antialiasing);
        QColor frame = Qt::white;
        frame.setAlphaF(float(kInsetFrameOpacity));
        _painter.setPen(QPen(frame, kInsetFrameWidth));
        _painter.setBrush(Qt::NoBrush);
        // The pen is centred on the path. Moving the path in by half the pen width, 0.75 for a
        // width of 1.5, keeps the whole outline inside the cell.
        const double half = kInsetFrameWidth / 2;
        _painter.drawRoundedRect(area.adjusted(half, half, -half, -half), radius, radius);
        _painter.restore();
    }

    QPainter& _painter;
    const ProgramSnapshot& _view;
    const ProgramSnapshot& _newest;
    std::int64_t _timeMs;
    bool _isRounded;
};

}  // namespace

void paintProgramView(QPainter& painter, const ProgramSnapshot& view, const ProgramSnapshot& newest, QSizeF canvas,
                      std::int64_t timeMs)
{
    // The painter is built for one call only; it holds references to both snapshots, so it must
    // not outlive them.
    ViewPainter(painter, view, newest, timeMs).paint(canvas);
}

void paintMonitorFallback(QPainter& painter, const ProgramSnapshot& snapshot, QSizeF canvas, std::int64_t timeMs)
{
    const QRectF frame(QPointF(0, 0), canvas);
    painter.fillRect(frame, Qt::black);
    const auto camera = snapshot.state.programCamera();
    // With no program camera, the snapshot's emptyLabel names the surface. The look flags here are
    // fixed, not read from the view's effects.
    const QString label = camera ? QString::fromStdString(camera->name) : snapshot.emptyLabel;
    ViewPainter(painter, snapshot, snapshot, timeMs)
        .paintSurface(frame, {camera, snapshot.programIsLocal, snapshot.programLive,
                              QColor::fromRgba(VideoSurfaceLook::kLiveAccent), label, true, true, true});
}

}  // namespace vlm::app
