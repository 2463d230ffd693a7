#pragma once

#include "views/program/program_source_choice.h"
#include "views/program/source_frame.h"

#include <QElapsedTimer>
#include <QObject>
#include <QSize>
#include <QString>

#include <map>
#include <memory>
#include <vector>

namespace vlm::app {

// The shared frame sources one program picture holds, and the newest frame of each. Holding a
// source a multiview tile already shows opens nothing new. A moving source that brings no new
// picture for 3 s is marked silent until its next one.
class ProgramFrameHolds : public QObject {
    Q_OBJECT
public:
    struct Use {
        DrawnSource source;
        // The output pixels it covers, for its decode size.
        QSize box;
        // A device camera opens only while its surface is active.
        bool active = false;
    };

    explicit ProgramFrameHolds(QObject* parent = nullptr);
    ~ProgramFrameHolds() override;

    // Holds exactly the sources of the uses, releasing every other one.
    void holdExactly(const std::vector<Use>& uses);
    SourceFrame frameOf(const QString& key) const;

signals:
    void framesChanged();

private:
    struct Held;
    void _onHeldChanged(const QString& key);
    // Tells the held source's silence watch its newest picture and arms its next check.
    void _watchPictures(const QString& key, Held& held);

    std::map<QString, std::unique_ptr<Held>> _held;
    QElapsedTimer _clock;
};

}  // namespace vlm::app
