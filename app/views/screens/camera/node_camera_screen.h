#pragma once

#include "util/provider_container.h"

#include <QWidget>

namespace vlm::app {

class LocalCameraViewModel;

// The Node role's screen. It stays an empty page until the camera screens are built. A hidden
// or minimised window is the node going to the background (its camera stream stops); showing
// it again is the return. A focus change is neither.
class NodeCameraScreen : public QWidget {
    Q_OBJECT
public:
    explicit NodeCameraScreen(ProviderContainer& providers, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    LocalCameraViewModel& _camera;
    bool _isBackgrounded = false;
};

}  // namespace vlm::app
