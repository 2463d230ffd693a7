#pragma once

#include "views/screens/live/parts/multiview/multiview_tile_flags.h"
#include "views/widgets/tap_target.h"

#include <QPointer>

class QLabel;
class QToolButton;
class QVariantAnimation;

namespace vlm::app {

class ColourDot;
class DimVeil;
class ElidedLabel;
class TileToggle;
class TileVideoSurface;

// One camera of the multiview: its live picture with its state pill, key badge, camera and
// microphone toggles and "More" menu, then its name and node. Updated in place, so that its
// picture keeps its stream; it tells what the operator did and leaves the doing to its owner.
class MultiviewTile : public TapTarget {
    Q_OBJECT
public:
    struct Model {
        LocalCameraNode node;
        LocalCameraSource camera;
        MultiviewTileFlags flags;
        bool canTap = false;
        bool canLongPress = false;
        bool hasMicToggle = false;
        bool hasCameraToggle = false;
        bool canUnpair = false;

        bool operator==(const Model&) const = default;
    };

    explicit MultiviewTile(QWidget* parent = nullptr);

    void setModel(const Model& model);
    const Model& model() const { return _model; }

    TileToggle* cameraToggle() const { return _cameraToggle; }
    TileToggle* micToggle() const { return _micToggle; }
    QToolButton* moreButton() const { return _more; }
    TileVideoSurface* surface() const { return _surface; }
    // The line under the camera name: the node's name and the end of its address.
    QString nodeLine() const;
    // Where the opacity animation is heading: 1, or 0.55 for a node out of control.
    double targetOpacity() const;

signals:
    void previewRequested();
    void liveRequested();
    void micToggled();
    void cameraToggled();
    void unpairRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void _placeOverlays();
    void _onCameraToggle();
    void _setOpacity(double opacity);

    Model _model;
    bool _hasModel = false;
    TileVideoSurface* _surface = nullptr;
    QLabel* _hotkeyBadge = nullptr;
    TileToggle* _cameraToggle = nullptr;
    TileToggle* _micToggle = nullptr;
    QToolButton* _more = nullptr;
    ColourDot* _dot = nullptr;
    ElidedLabel* _name = nullptr;
    ElidedLabel* _node = nullptr;
    DimVeil* _dimming = nullptr;
    QVariantAnimation* _opacityAnimation = nullptr;
};

}  // namespace vlm::app
