#pragma once

#include "models/camera/camera_enums.h"

#include <QWidget>

class QLabel;

namespace vlm::app {

// The box shown while no peer was found: the Main's firewall hint, or the not-paired hint.
class ConnectivityHint : public QWidget {
    Q_OBJECT
public:
    explicit ConnectivityHint(QWidget* parent = nullptr);

    void setRole(LocalCameraRole role);
    QLabel* text() const { return _text; }

private:
    QLabel* _text = nullptr;
};

}  // namespace vlm::app
