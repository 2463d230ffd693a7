#pragma once

#include <QWidget>

class QLabel;

namespace vlm::app {

class CameraPictureFeed;
class CameraStream;

// The node's camera filling the screen: the newest picture of the camera the publisher holds,
// scaled to cover the whole area (what overflows is cut off), or, while there is none, black
// and the placeholder: a large dim camera over the message. The placeholder is the screen's to
// place, in the room its controls leave, so that nothing is drawn over it.
class Viewfinder : public QWidget {
    Q_OBJECT
public:
    explicit Viewfinder(QWidget* parent = nullptr);

    void follow(CameraStream* camera);
    void setPlaceholderMessage(const QString& message);
    QString placeholderMessage() const;
    bool isShowingPicture() const;
    QWidget* placeholder() const { return _placeholder; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void _refresh();

    CameraPictureFeed* _feed = nullptr;
    QWidget* _placeholder = nullptr;
    QLabel* _message = nullptr;
};

}  // namespace vlm::app
