/*
 * Drives the self-update dialog through a download the test steps by hand, then through the real
 * update service against a loopback manifest. The dialog runs the download it was given and shows
 * progress. It passes the downloaded installer to the hand-over, or shows a failure view when
 * either step throws; the test's hand-over only records the path. The tests cover percentage
 * rounding, a dialog that refuses to close while it works, a dialog deleted mid-download, failure
 * texts in English and Thai, digest verification and which addresses may be opened.
 */
#include "update_fixture.h"

#include "app/widget_input.h"
#include "app/widget_lookup.h"
#include "l10n/app_localizations.h"
#include "services/update/desktop_update_download_exception.h"
#include "support/finish_task.h"
#include "views/update/self_update_dialog.h"
#include "views/update/unawaited_open.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <qcoro/qcorotimer.h>

#include <chrono>

namespace vlm::app::testing {
namespace {

using test::finish;
using test::pumpEvents;
using test::waitUntil;

// A download the test drives: it reports what the test gives and ends when told.
struct SteppedDownload {
    std::function<void(double)> report;
    bool finished = false;
    std::optional<QString> failure;

    SelfUpdateDialog::Download operation()
    {
        // The coroutine stores the dialog's progress callback where the test can call it, then
        // polls every 5 ms until finished is set. The test thus decides when the download ends and
        // whether it throws the failure.
        return [this](std::function<void(double)> onProgress) -> QCoro::Task<QString> {
            report = std::move(onProgress);
            while (!finished)
                co_await QCoro::sleepFor(std::chrono::milliseconds(5));
            if (failure)
                throw DesktopUpdateDownloadException(*failure);
            co_return QStringLiteral("/private/VELMORANT-1.6.0.AppImage");
        };
    }
};

class SelfUpdate : public UpdateFixture {
protected:
    void TearDown() override { AppLocalizations::overrideActiveLocale(std::nullopt); }

    SelfUpdateDialog* open(SelfUpdateDialog::Download download, SelfUpdateDialog::HandOver handOver)
    {
        auto* dialog = new SelfUpdateDialog(QStringLiteral("https://updates.example.org/VELMORANT-1.6.0.AppImage"),
                                            std::move(download), std::move(handOver));
        dialog->present(page.get());
        return dialog;
    }

    SelfUpdateDialog::HandOver noteHandOver()
    {
        return [this](QString installer) -> QCoro::Task<void> {
            handedOver.push_back(installer);
            co_return;
        };
    }
};

TEST_F(SelfUpdate, ProgressTheBarAndThePercentage)
{
    SteppedDownload download;
    SelfUpdateDialog* dialog = open(download.operation(), noteHandOver());
    // The callback is stored only once the dialog has started the download, so reports must wait
    // for it.
    ASSERT_TRUE(waitUntil([&]() { return bool(download.report); }));
    EXPECT_EQ(dialog->titleLabel()->text(), QStringLiteral("Downloading update…"));
    // Nothing reported (or no length announced): an indeterminate bar and 0 %.
    EXPECT_EQ(dialog->progressBar()->maximum(), 0);
    EXPECT_EQ(dialog->statusLine()->text(), QStringLiteral("0%"));

    struct Step {
        double fraction;
        const char* text;
    };
    // Worked rounding: 0.004 shows 0%, 0.005 shows 1%, 0.996 shows 100%, and 1.7 is held at 100%;
    // any report makes the bar determinate.
    for (const Step& step : {Step{0.004, "0%"}, Step{0.005, "1%"}, Step{0.5, "50%"}, Step{0.996, "100%"},
                             Step{1.7, "100%"}}) {
        download.report(step.fraction);
        EXPECT_EQ(dialog->statusLine()->text(), QString::fromLatin1(step.text)) << step.fraction;
        EXPECT_GT(dialog->progressBar()->maximum(), 0);
    }
    download.report(0.5);
    // Half a download fills exactly half the bar, whatever maximum the dialog picked.
    EXPECT_EQ(dialog->progressBar()->value() * 2, dialog->progressBar()->maximum());

    download.finished = true;
    ASSERT_TRUE(waitUntil([&]() { return handedOver.size() == 1; }));
    EXPECT_EQ(handedOver[0], QStringLiteral("/private/VELMORANT-1.6.0.AppImage"));
    EXPECT_EQ(dialog->titleLabel()->text(), QStringLiteral("Installing…"));
    EXPECT_EQ(dialog->statusLine()->text(), QStringLiteral("Installing and restarting the app…"));
    // While the installer is handed over, the bar goes back to indeterminate.
    EXPECT_EQ(dialog->progressBar()->maximum(), 0);
}

TEST_F(SelfUpdate, NothingClosesItWhileItWorks)
{
    SteppedDownload download;
    SelfUpdateDialog* dialog = open(download.operation(), noteHandOver());
    QPointer<SelfUpdateDialog> alive(dialog);
    // Escape, close() and reject() are each tried while the download still runs; the QPointer
    // shows whether any of them deleted the dialog.
    pressKey(dialog, Qt::Key_Escape);
    dialog->close();
    dialog->reject();
    pumpEvents(50);
    ASSERT_TRUE(alive);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->openDownloadButton()->isVisible());
    EXPECT_FALSE(dialog->closeButton()->isVisible());
    // The download is let end so that its polling coroutine finishes within the test.
    download.finished = true;
    ASSERT_TRUE(waitUntil([&]() { return handedOver.size() == 1; }));
}

TEST_F(SelfUpdate, ADialogGoneBeforeTheDownloadEndedStartsNothing)
{
    SteppedDownload download;
    SelfUpdateDialog* dialog = open(download.operation(), noteHandOver());
    ASSERT_TRUE(waitUntil([&]() { return bool(download.report); }));
    // The dialog is deleted while its download still polls; the later report and the completion
    // must reach no hand-over.
    delete dialog;
    download.report(0.5);
    download.finished = true;
    pumpEvents(100);
    EXPECT_TRUE(handedOver.empty());
}

TEST_F(SelfUpdate, FailuresOfTheDownloadAndOfTheHandOverShowTheFailureView)
{
    struct Case {
        const char* name;
        bool downloadFails;
    };
    for (const Case& c : {Case{"download", true}, Case{"hand-over", false}}) {
        SCOPED_TRACE(c.name);
        SteppedDownload download;
        // The failure is set for both rows and cleared for the hand-over row, whose download then
        // succeeds and whose hand-over throws instead.
        download.failure = QStringLiteral("Download interrupted: Connection closed");
        download.finished = true;
        if (!c.downloadFails)
            download.failure.reset();
        SelfUpdateDialog* dialog = open(download.operation(), [](QString) -> QCoro::Task<void> {
            throw DesktopUpdateDownloadException(QStringLiteral("Could not start the installer"));
            co_return;
        });
        // error() becomes set when the dialog enters the failure view.
        ASSERT_TRUE(waitUntil([&]() { return dialog->error().has_value(); }));
        const QString reason = c.downloadFails ? QStringLiteral("Download interrupted: Connection closed")
                                               : QStringLiteral("Could not start the installer");
        EXPECT_EQ(dialog->titleLabel()->text(), QStringLiteral("Check failed"));
        EXPECT_EQ(dialog->errorText()->text(),
                  QStringLiteral("Couldn't install the update automatically. You can download it manually instead.\n\n") +
                      reason);
        EXPECT_FALSE(dialog->progressBar()->isVisible());
        EXPECT_TRUE(dialog->openDownloadButton()->isVisible());
        // Only its actions leave the failure view.
        pressKey(dialog, Qt::Key_Escape);
        EXPECT_TRUE(dialog->isVisible());
        dialog->closeButton()->click();
        EXPECT_FALSE(dialog->isVisible());
        // Each row deletes its dialog before the next one opens.
        delete dialog;
    }
}

TEST_F(SelfUpdate, RealDownloadFromTheServedManifest)
{
    // The installer is served beside the manifest together with its digest, so the service's check
    // and download both succeed.
    const QByteArray installer(300000, 'x');
    publish(QStringLiteral("1.6.0"), std::nullopt, installer);
    std::vector<double> seen;
    const DesktopUpdateCheckResult result = finish(service->checkForUpdate(), 5000);
    ASSERT_TRUE(result.manifest);
    const DesktopUpdateManifest manifest = *result.manifest;
    auto* dialog = open(
        [this, manifest](std::function<void(double)> onProgress) {
            return service->downloadInstaller(manifest, std::move(onProgress));
        },
        noteHandOver());
    // Waits for either outcome, so a failed download reports its message instead of timing out.
    ASSERT_TRUE(waitUntil([&]() { return handedOver.size() == 1 || dialog->error(); }, 10000));
    ASSERT_FALSE(dialog->error()) << dialog->error()->toStdString();
    EXPECT_DOUBLE_EQ(dialog->progress(), 1.0);
    QFile file(handedOver[0]);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), installer);
    file.close();
    // The downloaded file is read back against the served bytes, then the folder the service put
    // it in is removed.
    QDir(QFileInfo(handedOver[0]).absolutePath()).removeRecursively();
}

TEST_F(SelfUpdate, AMismatchedDigestEndsInTheFailureViewWithTheServicesMessage)
{
    publish(QStringLiteral("1.6.0"), std::nullopt, QByteArray("good"));
    // The installer is overwritten after publishing, so the manifest's digest belongs to different
    // bytes.
    ASSERT_TRUE(served.write(QStringLiteral("VELMORANT-1.6.0.AppImage"), QByteArray("evil")));
    const DesktopUpdateManifest manifest = *finish(service->checkForUpdate(), 5000).manifest;
    auto* dialog = open(
        [this, manifest](std::function<void(double)> onProgress) {
            return service->downloadInstaller(manifest, std::move(onProgress));
        },
        noteHandOver());
    ASSERT_TRUE(waitUntil([&]() { return dialog->error().has_value(); }, 10000));
    EXPECT_TRUE(dialog->errorText()->text().endsWith(
        QStringLiteral("\n\nDownloaded file failed verification (checksum mismatch)")))
        << dialog->errorText()->text().toStdString();
    // A failed verification must keep the installer from reaching the hand-over.
    EXPECT_TRUE(handedOver.empty());
}

TEST_F(SelfUpdate, ThaiTexts)
{
    AppLocalizations::overrideActiveLocale(QLocale(QLocale::Thai));
    SteppedDownload download;
    SelfUpdateDialog* dialog = open(download.operation(), noteHandOver());
    EXPECT_EQ(dialog->titleLabel()->text(), QStringLiteral("กำลังดาวน์โหลดอัปเดต…"));
    download.failure = QStringLiteral("Download failed (HTTP 500)");
    download.finished = true;
    // The reason after the blank line comes from the download as thrown and stays untranslated.
    ASSERT_TRUE(waitUntil([&]() { return dialog->error().has_value(); }));
    EXPECT_EQ(dialog->titleLabel()->text(), QStringLiteral("ตรวจสอบไม่สำเร็จ"));
    EXPECT_EQ(dialog->errorText()->text(),
              QStringLiteral("ติดตั้งอัปเดตอัตโนมัติไม่สำเร็จ ดาวน์โหลดเองได้จากลิงก์ด้านล่าง\n\nDownload failed (HTTP 500)"));
    EXPECT_EQ(dialog->openDownloadButton()->text(), QStringLiteral("เปิดลิงก์ดาวน์โหลด"));
    EXPECT_EQ(dialog->closeButton()->text(), QStringLiteral("ปิด"));
}

TEST(UnawaitedOpen, OnlyWebAddressesAreHandedOn)
{
    struct Case {
        const char* url;
        bool opens;
    };
    const Case cases[] = {
        {"https://updates.example.org/VELMORANT-1.6.0.AppImage", true},
        {"http://127.0.0.1:8765/x.AppImage", true},
        {"  HTTPS://updates.example.org/a  ", true},
        {"file:///etc/passwd", false},
        {"smb://server/share/x.AppImage", false},
        {"javascript:alert(1)", false},
        {"https:///no-host", false},
        {"/etc/passwd", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isOpenableWebAddress(QString::fromLatin1(c.url)), c.opens) << c.url;
}

}  // namespace
}  // namespace vlm::app::testing
