#pragma once

#include "util/provider_container.h"

#include <QWidget>

namespace vlm::app {

// The Node role's screen. It stays an empty page until the camera screens are built.
class NodeCameraScreen : public QWidget {
    Q_OBJECT
public:
    explicit NodeCameraScreen(ProviderContainer& providers, QWidget* parent = nullptr);
};

}  // namespace vlm::app
