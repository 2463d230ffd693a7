#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>

#include <atomic>
#include <thread>

class QAudioOutput;
class QMediaPlayer;

namespace vlm::preview {

// Plays one audio file and speaks JSON lines: events on standard output ("loaded", "position",
// "state", "ended", "error"), commands on standard input ("play", "pause", "seek"). The
// process ends on any error, at the end of input, or when the position stands still while
// playing (the output takes no more sound).
class FilePreview : public QObject {
    Q_OBJECT
public:
    explicit FilePreview(QObject* parent = nullptr);

    void start(const QString& filePath);
    void command(const QByteArray& line);

private:
    void onStatus(int status);
    void onPlaybackState();
    void noteProgress();
    void fail(const QString& reason, const QString& text);

    QMediaPlayer* _player = nullptr;
    QAudioOutput* _output = nullptr;
    bool _isLoaded = false;
    // Watched from a thread of its own: when the sound server goes, the plugin may block this
    // thread for good, and then nothing on it could tell.
    std::atomic<bool> _isPlaying = false;
    std::atomic<qint64> _lastProgressMs = 0;
    std::jthread _watch;
};

// Writes one event line and flushes it.
void sendEvent(const QJsonObject& event);

// Leaves at once: destroying a player whose sink lost its server never returns.
[[noreturn]] void leave(int code);

}  // namespace vlm::preview
