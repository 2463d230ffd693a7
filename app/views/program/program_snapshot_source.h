#pragma once

#include "program_snapshot.h"

#include <QObject>

#include <map>
#include <memory>
#include <string>

namespace vlm::app {

class AudioViewModel;
class LocalCameraViewModel;

// Builds the program snapshot on the UI thread from the camera view model, the shared frame
// sources it holds for the sources drawn, and the picture cache; a new snapshot replaces the
// old one whenever any of them changes.
class ProgramSnapshotSource : public QObject {
    Q_OBJECT
public:
    explicit ProgramSnapshotSource(LocalCameraViewModel& camera, QObject* parent = nullptr);
    ~ProgramSnapshotSource() override;

    // Any thread.
    std::shared_ptr<const ProgramSnapshot> current() const;
    // Sources decode at the smallest size covering their largest user.
    void setOutputSize(QSize size);
    void setBroadcastActive(bool active);
    // Only the studio monitor's own source draws the status pill.
    void setShowsStatusPill(bool shows);
    // Lower thirds that follow the music take the current and the next track of this queue.
    void followAudio(const AudioViewModel& audio);
    // Whether it tells the camera log (and picturesReported) when a camera on program or in a
    // layout cell falls silent for 3 s and when its pictures return; on by default. One source
    // per window tells, so each silence is told once.
    void setReportsPictures(bool reports);

signals:
    void changed();
    // `nodeName`'s camera on program (or in a layout cell) sent no picture for 3 s, or sends
    // pictures again.
    void picturesReported(const QString& nodeName, bool arePicturesBack);

private:
    void _setTrackCaptions(const QString& nowPlaying, const QString& upNext);
    void _scheduleRebuild();
    void _rebuild();
    // The program's moving cameras by source key, with their nodes' names.
    using Watched = std::map<QString, std::string>;
    void _reportPictures(const Watched& watched, const ProgramSnapshot& snapshot);

    struct Private;
    std::unique_ptr<Private> _d;
};

}  // namespace vlm::app
