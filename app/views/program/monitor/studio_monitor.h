#pragma once

#include "models/camera/camera_enums.h"
#include "overlay_gestures.h"
#include "program_fx_access.h"
#include "views/program/program_snapshot.h"

#include <QImage>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace vlm::app {

// The studio monitor: a dark frame whose border shows whether the program is live, around a
// box of the snapshot's program aspect with the program picture in it. The picture is the frame tap's
// newest frame while the tap runs (scaled on a worker), else the monitor's own render of the
// newest snapshot at the box's size; painting is one blit. Taps on the picture's primary
// area and layout cells ask for the pickers; drags, pinches and the wheel on a lower third,
// the scoreboard, the logo or a picture move and size it through the program look.
class StudioMonitor : public QWidget {
    Q_OBJECT
public:
    static constexpr QRgb kBackground = 0xFF0B0D11;
    static constexpr QRgb kLiveBorder = 0xFFFF4757;
    static constexpr QRgb kIdleBorder = 0x14C5C7D6;
    static constexpr int kMargin = 8;
    static constexpr int kCornerRadius = 8;
    static constexpr int kBorderAnimationMs = 150;

    explicit StudioMonitor(QWidget* parent = nullptr);
    ~StudioMonitor() override;

    void setSnapshot(std::shared_ptr<const ProgramSnapshot> snapshot);
    void setLive(bool isLive);
    // The tap's newest frame; shown instead of the monitor's own render until cleared, while it
    // has the box's aspect.
    void showTapFrame(const QImage& frame);
    void clearTapFrame();
    // Where gestures on the overlays read and hand over the program look; none without it.
    void setProgramFxAccess(ProgramFxAccess access);

    // The picture's box in widget coordinates: the aspect across the width inside the margin,
    // narrower when the height cannot hold it.
    QRectF pictureBox() const;
    // A widget position in the program's logical canvas; none outside the picture.
    std::optional<QPointF> canvasPoint(QPointF position) const;
    // The boxes of the overlays gestures can move, in widget coordinates, bottom to top.
    std::vector<ProgramLayoutPass::OverlayBox> overlayBoxes() const;
    // What the box shows now, at the box's pixel size (null before the first picture).
    QImage shownPicture() const;
    bool isShowingTapFrame() const;
    // The border as drawn now, animation included.
    QColor borderColor() const;
    double borderWidth() const;

    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

signals:
    // A tap on the primary area: the program source picker.
    void assignProgramSourceRequested();
    // A tap on layout cell `slot` (0..2): that slot's picker.
    void assignLayoutSlotRequested(int slot);
    // A new picture is in the box.
    void pictureShown();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    ProgramAspect _aspect() const;
    QSize _boxPixels() const;
    bool _showsTapFrame() const;
    void _requestPicture();
    // Runs the refresh only while the picture moves by itself.
    void _followTime();
    QCoro::Task<void> _drawPicture();
    // A widget position on the canvas, inside the picture or not.
    QPointF _toCanvas(QPointF position) const;
    double _canvasPerPixel() const;
    QSizeF _canvas() const;
    OverlayGestures::Overlays _overlays() const;
    // False outside the picture.
    bool _tapAt(QPointF position);
    void _pinchGesture(QEvent* event);
    void _nativeGesture(QEvent* event);

    std::shared_ptr<const ProgramSnapshot> _snapshot;
    bool _isLive = false;
    QVariantAnimation _border;
    QColor _borderFrom;
    QColor _borderTo;
    double _borderWidthFrom = 1.0;
    double _borderWidthTo = 1.0;
    QImage _tapFrame;
    bool _hasTapFrame = false;
    QImage _picture;
    bool _isDrawing = false;
    bool _isStale = false;
    // Animations move with time even when nothing else changes; a still picture waits for the
    // next snapshot instead.
    QTimer _refresh;
    OverlayGestures _gestures;
    // A touchpad zoom's factor since it began.
    double _nativeZoom = 1;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace vlm::app
