#pragma once

#include "views/widgets/overlay/modal_dialog.h"
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace vlm::app {

class UpdateDialogFrame;

// Downloads and verifies the installer, then hands over to it; once the download or the
// hand-over failed it shows why and offers the download in the browser. Neither Esc nor the
// window's close button closes it: only the failure view's actions do.
class SelfUpdateDialog : public ModalDialog {
    Q_OBJECT
public:
    // Downloads and verifies the installer, reporting received fractions; gives the file's
    // path, or throws with the reason.
    using Download = std::function<QCoro::Task<QString>(std::function<void(double)> onProgress)>;
    // Starts the installer and ends the studio; throws with the reason when it cannot.
    using HandOver = std::function<QCoro::Task<void>(QString installerPath)>;

    // The work starts at once.
    SelfUpdateDialog(QString downloadUrl, Download download, HandOver handOver);

    double progress() const { return _progress; }
    bool isInstalling() const { return _installing; }
    const std::optional<QString>& error() const { return _error; }

    QProgressBar* progressBar() const { return _bar; }
    QLabel* statusLine() const { return _status; }
    QLabel* errorText() const { return _errorText; }
    // Null until the failure view shows.
    QPushButton* openDownloadButton() const { return _openDownload; }
    QPushButton* closeButton() const { return _close; }

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QCoro::Task<void> _run();
    void _render();

    QString _downloadUrl;
    Download _download;
    HandOver _handOver;
    double _progress = 0.0;
    bool _installing = false;
    std::optional<QString> _error;
    QProgressBar* _bar = nullptr;
    QLabel* _status = nullptr;
    QLabel* _errorText = nullptr;
    QPushButton* _openDownload = nullptr;
    QPushButton* _close = nullptr;
};

}  // namespace vlm::app
