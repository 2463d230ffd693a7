#pragma once

#include <QVariantAnimation>
#include <QWidget>

namespace vlm::app {

// The state of one channel as a dot: an orange spinner while connecting, a steady orange dot
// while waiting to reconnect, a pulsing red dot while live, light red on error (faded when the
// settings are incomplete), grey otherwise.
class ChannelStatusDot : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPulseMs = 1100;

    explicit ChannelStatusDot(QWidget* parent = nullptr);

    void setFlags(bool live, bool connecting, bool reconnecting, bool error, bool hasHint);

    QColor dotColor() const;
    bool isPulsing() const;
    bool isSpinning() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool _live = false;
    bool _connecting = false;
    bool _reconnecting = false;
    bool _error = false;
    bool _hasHint = false;
    // The pulse: 0 to 1 and back, repeating, only while live.
    QVariantAnimation _c;
    QVariantAnimation _spin;
};

}  // namespace vlm::app
