#pragma once

#include "models/camera/camera_enums.h"
#include "models/camera/program_fx.h"
#include "views/widgets/glyph_icon.h"

#include <QRect>
#include <QWidget>

#include <vector>

namespace vlm::app {

class AudioViewModel;
class ElidedLabel;
class LocalCameraViewModel;
class ProgramInfoChip;
class ProgramSnapshotSource;
class StudioMonitor;
struct BroadcastVmState;
struct LocalCameraVmState;

// The program monitor of the console: the studio monitor with the program picture, a caption
// along its bottom edge saying what is on program, and the aspect and on-air chips in its
// top-right corner, both moved clear of the program's graphics. Neither the caption nor the
// chips take clicks: taps reach the monitor, which asks for the pickers or moves a graphic.
class ProgramMonitor : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMinimumHeight = 200;

    struct Caption {
        GlyphIcon::Kind icon = GlyphIcon::Kind::touch;
        QString text;

        bool operator==(const Caption&) const = default;
    };

    ProgramMonitor(LocalCameraViewModel& camera, const AudioViewModel& audio, QWidget* parent = nullptr);
    ~ProgramMonitor() override;

    void setStates(const LocalCameraVmState& camera, const BroadcastVmState& broadcast);

    static Caption captionOf(const LocalCameraVmState& camera, bool anyActive);

    struct ChromePlaces {
        QRect caption;
        QRect chips;
    };
    // The caption along the bottom of `box`, moved up past the `taken` areas it meets, and the
    // chip row in the top-right corner, moved down past the taken areas and the caption; each
    // stays where it always goes when the box has no clear room for it.
    static ChromePlaces placeChrome(const QRect& box, int captionHeight, QSize chips, const std::vector<QRect>& taken);
    // The areas of the program's graphics on the monitor, in this widget's coordinates.
    std::vector<QRect> graphicAreas() const;

    StudioMonitor* monitor() const { return _monitor; }
    QString captionText() const;
    ProgramInfoChip* aspectChip() const { return _aspectChip; }
    // Hidden while nothing is live.
    ProgramInfoChip* onAirChip() const { return _onAirChip; }
    QWidget* caption() const { return _caption; }

signals:
    void assignProgramSourceRequested();
    void assignLayoutSlotRequested(int slot);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void _place();
    void _followSnapshot();

    StudioMonitor* _monitor = nullptr;
    ProgramSnapshotSource* _snapshots = nullptr;
    QWidget* _caption = nullptr;
    QWidget* _captionIcon = nullptr;
    ElidedLabel* _captionText = nullptr;
    ProgramInfoChip* _aspectChip = nullptr;
    ProgramInfoChip* _onAirChip = nullptr;
    Caption _shownCaption;
    // The look the chrome was last placed around.
    ProgramFx _placedFx;
};

}  // namespace vlm::app
