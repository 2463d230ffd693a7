#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

namespace vlm::app {

// The hint for a stream the built-in viewers cannot play (RTSP, SRT, WebRTC): why, and a
// button that hands the address to the desktop's player for its scheme.
class UnsupportedStreamHint : public QWidget {
    Q_OBJECT
public:
    explicit UnsupportedStreamHint(QWidget* parent = nullptr);
    // url is the trimmed address; without one there is no button.
    void setValues(const QString& error, const QString& url);
    QPushButton* openButton() const { return _open; }

signals:
    void openRequested(const QString& url);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* _error;
    QPushButton* _open;
    QString _url;
};

// Puts the address on the clipboard as plain text, asks the desktop to open it with the
// handler registered for its scheme (if any) and says "Stream URL copied". Only addresses of
// the schemes the viewers refuse reach it.
void openStreamExternally(QWidget* context, const QString& url);

}  // namespace vlm::app
