#pragma once

#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QAudioOutput;
class QMediaPlayer;

namespace vlm::app {

// The recordings screen's audio file player (Qt Multimedia). Reports position, length,
// the end of the file and its play state as signals.
class PreviewPlayer : public QObject {
    Q_OBJECT
public:
    enum class State { playing, paused, stopped };

    explicit PreviewPlayer(QObject* parent = nullptr);
    ~PreviewPlayer() override;

    // Loads a local file and starts it; the error's text when it could not be played.
    QCoro::Task<std::optional<QString>> play(QString filePath);
    void pause();
    void resume();
    void stop();
    void seek(qint64 milliseconds);
    // Milliseconds; 0 while unknown.
    qint64 duration() const;
    State state() const;

    // The error's text when there is no audio output to play through.
    static QString noAudioOutputText();

signals:
    void positionChanged(qint64 milliseconds);
    void durationChanged(qint64 milliseconds);
    void completed();
    void stateChanged(vlm::app::PreviewPlayer::State state);
    // Internal: the file that play() is waiting for was loaded (empty text) or failed.
    void loadSettled(const QString& error);

private:
    QMediaPlayer* _player = nullptr;
    QAudioOutput* _output = nullptr;
    bool _isLoading = false;
    // The error of the last load that failed, also when it failed before play() waited.
    QString _settledError;
};

}  // namespace vlm::app
