// The library's flows of the recordings screen: preview, rename, delete and share.
#include "recordings_screen.h"

#include "l10n/app_localizations.h"
#include "platform/file_reveal.h"
#include "preview_player.h"
#include "recordings_texts.h"
#include "viewmodels/recording_view_model.h"
#include "views/widgets/confirm_dialog.h"
#include "views/widgets/overlay/snack_messenger.h"
#include "views/widgets/text_prompt_dialog.h"

#include <QFileInfo>

namespace vlm::app {

namespace {

QString quoted(const QString& name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// Each report takes the place of the one on screen and goes with the page.
void report(RecordingsScreen* screen, const QString& text, SnackTone tone = SnackTone::neutral)
{
    SnackMessenger::of(screen)->showNow(SnackMessage::timed(screen, text, tone));
}

bool fileIsGone(const QString& path)
{
    // A dangling link still counts as a file that is there.
    const QFileInfo file(path);
    return !file.exists() && !file.isSymLink();
}

}  // namespace

// Three cases: a path that is no longer a regular file triggers a list refresh instead of
// playback, the path already in preview toggles pause and resume, and any other file replaces the
// current preview. The QPointers let the code notice whether the screen or the view model was
// destroyed while the coroutine was suspended.
QCoro::Task<void> RecordingsScreen::_togglePlay(RecordedFile file)
{
    QPointer<RecordingsScreen> self(this);
    QPointer<RecordingViewModel> viewModel(&_recording);
    const QString path = QString::fromStdString(file.filePath);
    if (!QFileInfo(path).isFile()) {
        report(this, AppLocalizations::copy(QStringLiteral("Recording file is missing. Refreshing the list."),
                                            QStringLiteral("ไม่พบไฟล์อัด กำลังรีเฟรชรายการ")),
               SnackTone::warning);
        if (viewModel)
            co_await viewModel->refreshFiles();
        co_return;
    }
    // The same file only pauses or resumes, keeping its position and length.
    if (_playingPath == path) {
        if (_isPlaying)
            _player->pause();
        else
            _player->resume();
        co_return;
    }
    // The old preview is stopped and the state reset before the await, so the new row is drawn as
    // selected, not playing and with no length while play() runs.
    _player->stop();
    _playingPath = path;
    _isPlaying = false;
    _positionMs = 0;
    _durationMs = 0;
    _renderRows();
    const std::optional<QString> error = co_await _player->play(path);
    // The screen may be gone after play() returns, and touching its members would then be invalid.
    if (!self)
        co_return;
    if (error) {
        _showPlayError(*error);
        co_return;
    }
    // The length may still be 0 right after starting, and _playingPath is checked again because
    // another toggle or stop during the await may have switched the preview.
    const qint64 length = _player->duration();
    if (length > 0 && _playingPath == path) {
        _durationMs = length;
        _renderRows();
    }
}

// The preview state is cleared before the report, so no row stays marked as selected; the player's
// error text follows the localized prefix.
void RecordingsScreen::_showPlayError(const QString& error)
{
    _clearPreview();
    report(this,
           AppLocalizations::copy(QStringLiteral("Could not play recording: "), QStringLiteral("เปิดฟังไฟล์อัดไม่ได้: ")) + error,
           SnackTone::error);
}

// Finishes without suspending, so callers can await it just like the other flows.
QCoro::Task<void> RecordingsScreen::_stopPreview()
{
    _player->stop();
    _clearPreview();
    co_return;
}

// A preview of this path is stopped before asking, so the player no longer holds the file that may
// be renamed.
QCoro::Task<void> RecordingsScreen::_renameFlow(RecordedFile file)
{
    QPointer<RecordingsScreen> self(this);
    QPointer<RecordingViewModel> viewModel(&_recording);
    const QString path = QString::fromStdString(file.filePath);
    if (_playingPath == path)
        co_await _stopPreview();
    // The prompt offers the name without its extension, e.g. "take" for "take.wav", and the answer
    // is compared with that.
    const QString base = RecordingsTexts::baseName(QString::fromStdString(file.fileName));
    QCoro::Task<std::optional<QString>> asking = TextPromptDialog::ask(
        this, AppLocalizations::copy(QStringLiteral("Rename"), QStringLiteral("เปลี่ยนชื่อ")),
        AppLocalizations::copy(QStringLiteral("Recording name"), QStringLiteral("ชื่อไฟล์อัด")), base,
        TextPromptDialog::Enter::isIgnored, QStringLiteral("renameRecordingDialog"));
    const std::optional<QString> result = co_await asking;
    // A null result means the dialog was cancelled; self and viewModel are checked because either
    // may have been destroyed while the dialog was open.
    if (!result || !self || !viewModel)
        co_return;
    const QString name = result->trimmed();
    // After trimming, an empty name or the unchanged base name is a no-op.
    if (name.isEmpty() || name == base)
        co_return;
    co_await viewModel->rename(path, name);
}

// Asks first and stops a preview of this file only once deletion is confirmed, so cancelling
// leaves the preview playing; the outcome is then read from the disk, not from the view model.
QCoro::Task<void> RecordingsScreen::_deleteFlow(RecordedFile file)
{
    QPointer<RecordingsScreen> self(this);
    QPointer<RecordingViewModel> viewModel(&_recording);
    const QString path = QString::fromStdString(file.filePath);
    const QString name = QString::fromStdString(file.fileName);
    QCoro::Task<bool> asking = ConfirmDialog::ask(
        this, AppLocalizations::copy(QStringLiteral("Delete recording?"), QStringLiteral("ลบไฟล์อัด?")),
        quoted(name) + AppLocalizations::copy(QStringLiteral(" will be removed from this device."),
                                              QStringLiteral(" จะถูกลบออกจากเครื่องนี้")),
        AppLocalizations::copy(QStringLiteral("Delete"), QStringLiteral("ลบ")), QStringLiteral("deleteRecordingDialog"));
    const bool confirmed = co_await asking;
    if (!confirmed || !self || !viewModel)
        co_return;
    if (_playingPath == path)
        co_await _stopPreview();
    co_await viewModel->deleteFile(path);
    // The screen may have been destroyed during deleteFile, so nothing is reported then.
    if (!self)
        co_return;
    // Only a file that is really gone is reported deleted.
    if (fileIsGone(path)) {
        report(this, AppLocalizations::copy(QStringLiteral("Deleted ") + quoted(name),
                                            QStringLiteral("ลบ ") + quoted(name) + QStringLiteral(" แล้ว")));
    } else {
        report(this, AppLocalizations::copy(QStringLiteral("Could not delete ") + quoted(name) + QLatin1Char('.'),
                                            QStringLiteral("ลบ ") + quoted(name) + QStringLiteral(" ไม่ได้")),
               SnackTone::error);
    }
}

QCoro::Task<void> RecordingsScreen::_share(RecordedFile file)
{
    QPointer<RecordingsScreen> self(this);
    // The report names how the file was shown, or an error when no file manager or folder could be
    // opened.
    const FileReveal::Result result = co_await FileReveal::reveal(QString::fromStdString(file.filePath));
    if (!self)
        co_return;
    switch (result) {
    case FileReveal::Result::shownInFileManager:
        report(this, AppLocalizations::copy(QStringLiteral("Shown in the file manager; its location is on the clipboard."),
                                            QStringLiteral("แสดงในตัวจัดการไฟล์แล้ว ที่อยู่ไฟล์อยู่ในคลิปบอร์ด")));
        break;
    case FileReveal::Result::openedFolder:
        report(this, AppLocalizations::copy(QStringLiteral("Opened its folder; its location is on the clipboard."),
                                            QStringLiteral("เปิดโฟลเดอร์แล้ว ที่อยู่ไฟล์อยู่ในคลิปบอร์ด")));
        break;
    case FileReveal::Result::failed:
        report(this, AppLocalizations::copy(QStringLiteral("Could not show the recording in a file manager."),
                                            QStringLiteral("แสดงไฟล์อัดในตัวจัดการไฟล์ไม่ได้")),
               SnackTone::error);
        break;
    }
}

}  // namespace vlm::app
