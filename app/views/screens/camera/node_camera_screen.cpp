#include "node_camera_screen.h"

#include "theme/app_theme.h"
#include "viewmodels/camera/local_camera_view_model.h"

namespace vlm::app {

NodeCameraScreen::NodeCameraScreen(ProviderContainer& providers, QWidget* parent)
    : QWidget(parent), _camera(providers.read<LocalCameraViewModel>())
{
    setObjectName(QStringLiteral("nodeCameraScreen"));
    setAutoFillBackground(true);
    QPalette page = palette();
    page.setColor(QPalette::Window, QColor::fromRgba(AppTheme::kPageBackground));
    setPalette(page);
}

void NodeCameraScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (std::exchange(_isBackgrounded, false))
        _camera.reconcileAfterResume();
}

void NodeCameraScreen::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Minimising sends a spontaneous hide to every widget of the window; hiding it a plain one.
    if (!_isBackgrounded) {
        _isBackgrounded = true;
        _camera.nodeAppBackgrounded();
    }
}

}  // namespace vlm::app
