#pragma once

#include <QWidget>

namespace vlm::app {

// "LAN" in green while the LAN transport runs, in grey with a crossed-out mark otherwise.
class LanStatusPill : public QWidget {
    Q_OBJECT
public:
    explicit LanStatusPill(QWidget* parent = nullptr);

    void setRunning(bool running);
    bool isRunning() const { return _isRunning; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool _isRunning = false;
};

}  // namespace vlm::app
