#pragma once

#include <QObject>
#include <QString>

namespace vlm::app {

// Where the process's MJPEG sources tell that a stream server keeps refusing this viewer (403).
// A node's own server answers only its paired Main (D16 e), so the camera view model hears
// here that a node no longer holds this Main's pairing.
class MjpegStreamRefusals : public QObject {
    Q_OBJECT
public:
    static MjpegStreamRefusals& instance();

    void report(const QString& url) { emit refused(url); }

signals:
    // The trimmed stream address that was refused.
    void refused(const QString& url);

private:
    MjpegStreamRefusals() = default;
};

}  // namespace vlm::app
