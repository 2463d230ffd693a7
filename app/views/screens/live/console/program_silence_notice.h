#pragma once

#include "views/widgets/overlay/snack_messenger.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <map>

class QWidget;

namespace vlm::app {

class ProgramSnapshotSource;

// A snack message, once per silence, when a camera on program or in a layout cell sends no
// picture for 3 s; it goes when the camera's pictures return.
class ProgramSilenceNotice : public QObject {
    Q_OBJECT
public:
    static constexpr int kShownForMs = 8000;

    ProgramSilenceNotice(QWidget* context, ProgramSnapshotSource& snapshots);

    static QString textFor(const QString& nodeName);

private:
    void _onReport(const QString& nodeName, bool arePicturesBack);

    QPointer<QWidget> _context;
    std::map<QString, SnackMessenger::Id> _shown;
};

}  // namespace vlm::app
