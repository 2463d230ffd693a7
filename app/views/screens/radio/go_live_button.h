#pragma once

#include "models/broadcast_state.h"

#include <QAbstractButton>
#include <QVariantAnimation>

#include <utility>

namespace vlm::app {

// The big broadcast button: "Go Live", a spinner with "Cancel" while connecting, or
// "Stop Broadcast" while live, on a left-to-right gradient. It is never disabled.
class GoLiveButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kHeight = 56;

    explicit GoLiveButton(QWidget* parent = nullptr);

    void setState(BroadcastState state);
    BroadcastState state() const { return _state; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static std::pair<QColor, QColor> _buttonColors(BroadcastState state);
    bool _isConnecting() const;

    BroadcastState _state = BroadcastState::idle;
    QVariantAnimation _spin;
};

}  // namespace vlm::app
