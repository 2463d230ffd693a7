#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <qcoro/qcorotask.h>

#include <optional>

class QJsonObject;
class QProcess;

namespace vlm::app {

// The recordings screen's audio file player. The file plays in a velmorant-preview process of
// its own: the multimedia plugin crashes or hangs when the sound server goes away, and that
// must never take the studio (or a broadcast) with it. Reports position, length, the end of
// the file and its play state as signals.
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
    qint64 duration() const { return _duration; }
    State state() const { return _state; }

    // The error's text when there is no audio output to play through.
    static QString noAudioOutputText();

signals:
    void positionChanged(qint64 milliseconds);
    void durationChanged(qint64 milliseconds);
    void completed();
    void stateChanged(vlm::app::PreviewPlayer::State state);
    // A file that was playing stopped on an error (its text); the player is stopped.
    void failed(const QString& error);
    // Internal: the file that play() is waiting for was loaded (empty text) or failed.
    void loadSettled(const QString& error);

private:
    void _readEvents();
    void _handle(const QJsonObject& event);
    void _fail(const QString& error);
    void _send(const QJsonObject& command);
    void _setState(State state);
    void _endChild();

    QProcess* _child = nullptr;
    QTimer _silence;
    qint64 _duration = 0;
    State _state = State::stopped;
    bool _isLoading = false;
    // The error of the last load that failed, also when it failed before play() waited.
    QString _settledError;
};

}  // namespace vlm::app
