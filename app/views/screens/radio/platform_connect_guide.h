#pragma once

#include "views/screens/radio/live_platform_guide.h"

#include <QFrame>

class QLabel;

namespace vlm::app {

// Under the SERVER URL field: how to connect to the service the typed URL names.
class PlatformConnectGuide : public QFrame {
    Q_OBJECT
public:
    explicit PlatformConnectGuide(QWidget* parent = nullptr);

    void setGuide(const LivePlatformGuide& guide);
    const QString& matchWord() const { return _guide.matchWord; }

private:
    LivePlatformGuide _guide;
    QLabel* _icon = nullptr;
    QLabel* _help = nullptr;
};

}  // namespace vlm::app
