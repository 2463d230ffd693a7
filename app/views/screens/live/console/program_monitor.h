#pragma once

#include "models/camera/camera_enums.h"
#include "views/widgets/glyph_icon.h"

#include <QWidget>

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
// top-right corner. Neither the caption nor the chips take clicks: taps reach the monitor,
// which asks for the pickers.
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

    StudioMonitor* monitor() const { return _monitor; }
    QString captionText() const;
    ProgramInfoChip* aspectChip() const { return _aspectChip; }
    // Hidden while nothing is live.
    ProgramInfoChip* onAirChip() const { return _onAirChip; }

signals:
    void assignProgramSourceRequested();
    void assignLayoutSlotRequested(int slot);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void _place();

    StudioMonitor* _monitor = nullptr;
    ProgramSnapshotSource* _snapshots = nullptr;
    QWidget* _caption = nullptr;
    QWidget* _captionIcon = nullptr;
    ElidedLabel* _captionText = nullptr;
    ProgramInfoChip* _aspectChip = nullptr;
    ProgramInfoChip* _onAirChip = nullptr;
    Caption _shownCaption;
};

}  // namespace vlm::app
