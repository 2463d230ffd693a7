/*
 * Turns ProgramSnapshotSource::picturesReported into warning snacks keyed by node name. A report
 * that pictures stopped shows a timed warning and stores its messenger id in _shown, and a report
 * that they are back removes that message by id. The notice is a child of the context widget,
 * which is held as a QPointer.
 */
#include "program_silence_notice.h"

#include "l10n/app_localizations.h"
#include "views/program/program_snapshot_source.h"

#include <QWidget>

namespace vlm::app {

ProgramSilenceNotice::ProgramSilenceNotice(QWidget* context, ProgramSnapshotSource& snapshots)
    : QObject(context), _context(context)
{
    connect(&snapshots, &ProgramSnapshotSource::picturesReported, this, &ProgramSilenceNotice::_onReport);
}

QString ProgramSilenceNotice::textFor(const QString& nodeName)
{
    return AppLocalizations::copy(QStringLiteral("No picture from %1 for 3 s."), QStringLiteral("ไม่มีภาพจาก %1 มา 3 วินาทีแล้ว"))
        .arg(nodeName);
}

void ProgramSilenceNotice::_onReport(const QString& nodeName, bool arePicturesBack)
{
    // Reports that arrive after the context widget is destroyed are ignored, since there is no
    // window left to find a messenger in.
    if (!_context)
        return;
    SnackMessenger* messenger = SnackMessenger::of(_context);
    if (arePicturesBack) {
        if (const auto it = _shown.find(nodeName); it != _shown.end()) {
            const SnackMessenger::Id id = it->second;
            _shown.erase(it);
            messenger->remove(id);
        }
        return;
    }
    SnackMessage message = SnackMessage::timed(_context, textFor(nodeName), SnackTone::warning);
    message.durationMs = kShownForMs;
    // Dropping the entry when the snack closes keeps a later return report from removing an id
    // that is no longer shown.
    message.onClosed = [this, nodeName]() { _shown.erase(nodeName); };
    _shown[nodeName] = messenger->show(std::move(message));
}

}  // namespace vlm::app
