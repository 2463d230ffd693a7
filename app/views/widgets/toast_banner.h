#pragma once

#include <QLabel>

namespace vlm::app {

// A rounded dark pill with white text that lies over its parent, centred 16 logical pixels
// below the parent's top edge. It follows the parent's size and ignores the mouse.
class ToastBanner : public QLabel {
    Q_OBJECT
public:
    static constexpr int kTopOffset = 16;

    explicit ToastBanner(QWidget* parent);

    // An empty message hides the banner.
    void setMessage(const QString& message);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _place();
};

}  // namespace vlm::app
