#include "views/screens/camera/output/program_stream_viewport.h"

#include "l10n/app_localizations.h"
#include "support/wait_until.h"
#include "views/screens/camera/output/unsupported_stream_hint.h"
#include "views/widgets/overlay/snack_bar.h"
#include "views/widgets/overlay/snack_messenger.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QPushButton>
#include <QTextBrowser>
#include <gtest/gtest.h>

namespace vlm::app {
namespace {

TEST(OpenStreamExternally, CopiesTheAddressAsksTheDesktopForItsSchemeAndSaysSo)
{
    AppLocalizations::overrideActiveLocale(QLocale(QLocale::English));
    // Stands in for the desktop's handler of the scheme: it keeps the address it is asked to open.
    QTextBrowser handler;
    QDesktopServices::setUrlHandler(QStringLiteral("rtsp"), &handler, "setSource");
    QWidget window;
    window.resize(400, 300);
    LocalCameraSource camera;
    camera.id = "cam";
    camera.streamUrl = "  rtsp://viewer:pa55@cam.local:554/live  ";
    StreamViewportConfig config;
    config.active = true;
    config.camera = camera;
    config.canWatch = true;
    auto* viewport = new ProgramStreamViewport(config, &window);
    viewport->setGeometry(0, 0, 320, 180);
    window.show();
    auto* hint = qobject_cast<UnsupportedStreamHint*>(viewport->content());
    ASSERT_NE(hint, nullptr);
    ASSERT_FALSE(hint->openButton()->isHidden());
    hint->openButton()->click();

    const QString address = QStringLiteral("rtsp://viewer:pa55@cam.local:554/live");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), address);
    EXPECT_EQ(handler.source(), QUrl(address));
    SnackBar* bar = SnackMessenger::of(&window)->currentBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->text(), QStringLiteral("Stream URL copied"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("rtsp"));
    AppLocalizations::overrideActiveLocale(std::nullopt);
}

}  // namespace
}  // namespace vlm::app
