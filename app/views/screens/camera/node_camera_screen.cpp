#include "node_camera_screen.h"

#include "theme/app_theme.h"

namespace vlm::app {

NodeCameraScreen::NodeCameraScreen(ProviderContainer&, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("nodeCameraScreen"));
    setAutoFillBackground(true);
    QPalette page = palette();
    page.setColor(QPalette::Window, QColor::fromRgba(AppTheme::kPageBackground));
    setPalette(page);
}

}  // namespace vlm::app
