/*
 * Runs the download and the installer hand-over behind a modal progress dialog. The constructor
 * builds the view and starts `_run` at once. `_run` moves the state through progress, then
 * installing, or to an error, and each change goes through `_render`, which picks which widgets
 * show. Esc, the scrim and window close are all ignored, so the dialog ends only through the
 * failure view's two actions.
 */
#include "self_update_dialog.h"

#include "unawaited_open.h"
#include "update_dialog_frame.h"
#include "update_texts.h"
#include "util/launch_task.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace vlm::app {

SelfUpdateDialog::SelfUpdateDialog(QString downloadUrl, Download download, HandOver handOver)
    : ModalDialog(UpdateTexts::downloadingUpdate()), _downloadUrl(std::move(downloadUrl)), _download(std::move(download)),
      _handOver(std::move(handOver))
{
    setObjectName(QStringLiteral("selfUpdateDialog"));
    UpdateDialogFrame frame(this);
    _bar = new QProgressBar(this);
    _bar->setObjectName(QStringLiteral("selfUpdateProgress"));
    _bar->setTextVisible(false);
    _bar->setMinimumWidth(320);
    frame.content->addWidget(_bar);
    frame.content->addSpacing(12);
    _status = frame.line(QString(), QStringLiteral("selfUpdateStatus"));
    frame.content->addWidget(_status);
    _errorText = frame.line(QString(), QStringLiteral("selfUpdateError"));
    _errorText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    frame.content->addWidget(_errorText);
    _openDownload = frame.action(ButtonKind::text, UpdateTexts::openDownload(), QStringLiteral("selfUpdateOpenDownload"));
    _close = frame.action(ButtonKind::text, UpdateTexts::close(), QStringLiteral("selfUpdateClose"));
    // The URL is copied before `done()`, so the open does not read the dialog's members after it
    // has closed.
    connect(_openDownload, &QPushButton::clicked, this, [this]() {
        const QString url = _downloadUrl;
        done(QDialog::Rejected);
        unawaitedOpen(url);
    });
    connect(_close, &QPushButton::clicked, this, [this]() { done(QDialog::Rejected); });
    _render();
    // Started without being awaited; `_run` checks `self` after each wait in case the dialog has
    // gone.
    launch(_run());
}

void SelfUpdateDialog::reject()
{
    // Esc and the scrim: only the failure view's actions close the dialog.
}

void SelfUpdateDialog::closeEvent(QCloseEvent* event)
{
    // Ignored so the window's close button cannot end the dialog mid-download.
    event->ignore();
}

QCoro::Task<void> SelfUpdateDialog::_run()
{
    QPointer<SelfUpdateDialog> self(this);
    // Copies in this frame: the dialog and its members may go while this waits.
    Download download = _download;
    HandOver handOver = _handOver;
    // Progress that arrives after the dialog is gone is dropped.
    std::function<void(double)> onProgress = [self](double fraction) {
        if (!self)
            return;
        self->_progress = fraction;
        self->_render();
    };
    QString failure;
    // Each task is named before it is awaited: the compiler destroys temporaries of an
    // awaited call expression twice.
    try {
        QCoro::Task<QString> downloading = download(std::move(onProgress));
        const QString installer = co_await downloading;
        // The dialog was destroyed during the download, so there is nothing left to update.
        if (!self)
            co_return;
        self->_installing = true;
        self->_render();
        QCoro::Task<void> handing = handOver(installer);
        co_await handing;
        // A successful hand-over leaves the dialog in its installing view.
        co_return;
    } catch (const std::exception& error) {
        // Only std::exception failures are caught here; their message becomes the error view's
        // text.
        failure = QString::fromUtf8(error.what());
    }
    if (!self)
        co_return;
    self->_error = failure;
    self->_render();
}

void SelfUpdateDialog::_render()
{
    // Once `_error` is set, the failure view replaces the progress view.
    const bool failed = _error.has_value();
    _bar->setVisible(!failed);
    _status->setVisible(!failed);
    _errorText->setVisible(failed);
    _openDownload->setVisible(failed);
    _close->setVisible(failed);
    if (failed) {
        titleLabel()->setText(UpdateTexts::checkFailed());
        _errorText->setText(UpdateTexts::couldNotInstall(shownText(*_error)));
        return;
    }
    titleLabel()->setText(_installing ? UpdateTexts::installing() : UpdateTexts::downloadingUpdate());
    // Example: a fraction of 0.375 shows 375 of 1000. At zero, or while installing, the bar spins
    // instead.
    if (!_installing && _progress > 0) {
        _bar->setRange(0, 1000);
        _bar->setValue(static_cast<int>(std::clamp(_progress, 0.0, 1.0) * 1000));
    } else {
        // Indeterminate.
        _bar->setRange(0, 0);
    }
    // The percent text is shown even before the first progress report.
    _status->setText(_installing ? UpdateTexts::installingAndRestarting() : UpdateTexts::percent(_progress));
}

}  // namespace vlm::app
