#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>

class QAudioOutput;
class QMediaPlayer;

namespace vlm::preview {

// Plays one audio file and speaks JSON lines: events on standard output ("loaded", "duration",
// "position", "state", "ended", "error"), commands on standard input ("play", "pause", "seek"). The
// process ends on any error and at the end of input.
class FilePreview : public QObject {
    Q_OBJECT
public:
    explicit FilePreview(QObject* parent = nullptr);

    void start(const QString& filePath);
    void command(const QByteArray& line);

private:
    void onStatus(int status);
    void onPlaybackState();
    void fail(const QString& reason, const QString& text);

    QMediaPlayer* _player = nullptr;
    QAudioOutput* _output = nullptr;
    bool _isLoaded = false;
};

// Writes one event line and flushes it.
void sendEvent(const QJsonObject& event);

// Leaves at once: destroying a player whose sink lost its server never returns.
[[noreturn]] void leave(int code);

// Says there is no audio output and leaves; callable from any thread, also while the event
// thread is stuck in the plugin.
[[noreturn]] void leaveWithoutOutput();

}  // namespace vlm::preview
