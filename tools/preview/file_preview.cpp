/*
 * Plays one local audio file with Qt Multimedia and reports progress as one compact JSON event per
 * line on standard output. Play, pause and seek commands are taken once the media has loaded. A
 * missing output device, invalid media or a player error sends an error event and ends the process
 * with exit code 1 through _Exit, which skips destructors.
 */
#include "file_preview.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QJsonDocument>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace vlm::preview {

namespace {

QByteArray eventLine(const QJsonObject& event)
{
    return QJsonDocument(event).toJson(QJsonDocument::Compact) + '\n';
}

}  // namespace

void sendEvent(const QJsonObject& event)
{
    const QByteArray line = eventLine(event);
    // Flushed per event so a reader on a pipe sees each event as it happens.
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stdout);
    std::fflush(stdout);
}

void leaveWithoutOutput()
{
    // Straight to the descriptor: the event thread may be stuck holding stdout's lock. The
    // leading newline ends any line it left half written.
    const QByteArray line =
        '\n' + eventLine({{QStringLiteral("event"), QStringLiteral("error")}, {QStringLiteral("reason"), QStringLiteral("noAudioOutput")}});
    [[maybe_unused]] const auto written = ::write(STDOUT_FILENO, line.constData(), static_cast<std::size_t>(line.size()));
    // _Exit leaves without running atexit handlers or destructors.
    std::_Exit(1);
}

void leave(int code)
{
    // _Exit does not flush stdio, so buffered events are flushed first.
    std::fflush(stdout);
    std::_Exit(code);
}

FilePreview::FilePreview(QObject* parent) : QObject(parent) {}

void FilePreview::start(const QString& filePath)
{
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    // Without an output the plugin's audio thread writes into a sink that was never opened.
    if (device.isNull())
        fail(QStringLiteral("noAudioOutput"), QString());
    _player = new QMediaPlayer(this);
    _output = new QAudioOutput(device, this);
    _player->setAudioOutput(_output);
    connect(_player, &QMediaPlayer::durationChanged, this, [](qint64 milliseconds) {
        sendEvent({{QStringLiteral("event"), QStringLiteral("duration")}, {QStringLiteral("ms"), milliseconds}});
    });
    connect(_player, &QMediaPlayer::positionChanged, this, [](qint64 milliseconds) {
        sendEvent({{QStringLiteral("event"), QStringLiteral("position")}, {QStringLiteral("ms"), milliseconds}});
    });
    connect(_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) { onStatus(status); });
    connect(_player, &QMediaPlayer::playbackStateChanged, this, &FilePreview::onPlaybackState);
    connect(_player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error, const QString& text) {
        fail(QStringLiteral("media"), text.isEmpty() ? QStringLiteral("unknown error") : text);
    });
    // The source is set last so every handler is connected before loading begins.
    _player->setSource(QUrl::fromLocalFile(filePath));
}

void FilePreview::command(const QByteArray& line)
{
    const QJsonObject message = QJsonDocument::fromJson(line).object();
    const QString name = message.value(QStringLiteral("command")).toString();
    // Commands before the loaded event are ignored, as are unknown names and malformed lines,
    // which parse to an empty object.
    if (!_player || !_isLoaded)
        return;
    if (name == QLatin1String("play"))
        _player->play();
    else if (name == QLatin1String("pause"))
        _player->pause();
    else if (name == QLatin1String("seek"))
        _player->setPosition(message.value(QStringLiteral("ms")).toInteger());
}

void FilePreview::onStatus(int status)
{
    switch (status) {
    case QMediaPlayer::InvalidMedia:
        fail(QStringLiteral("media"), _player->errorString().isEmpty() ? QStringLiteral("invalid media") : _player->errorString());
        break;
    case QMediaPlayer::LoadedMedia:
    case QMediaPlayer::BufferingMedia:
    case QMediaPlayer::BufferedMedia:
        // Buffering statuses recur during playback, and the flag makes the loaded event and the
        // automatic play happen once.
        if (_isLoaded)
            break;
        _isLoaded = true;
        sendEvent({{QStringLiteral("event"), QStringLiteral("loaded")}, {QStringLiteral("ms"), _player->duration()}});
        _player->play();
        break;
    case QMediaPlayer::EndOfMedia:
        // The process keeps running after the end, and commands are still accepted, so a seek and
        // play can replay the file.
        sendEvent({{QStringLiteral("event"), QStringLiteral("ended")}});
        break;
    default:
        break;
    }
}

void FilePreview::onPlaybackState()
{
    QString name = QStringLiteral("stopped");
    // Any state other than playing or paused reports as stopped.
    if (_player->playbackState() == QMediaPlayer::PlayingState)
        name = QStringLiteral("playing");
    else if (_player->playbackState() == QMediaPlayer::PausedState)
        name = QStringLiteral("paused");
    sendEvent({{QStringLiteral("event"), QStringLiteral("state")}, {QStringLiteral("state"), name}});
}

void FilePreview::fail(const QString& reason, const QString& text)
{
    // The text is empty when there is no detail, as for a missing output device.
    sendEvent({{QStringLiteral("event"), QStringLiteral("error")}, {QStringLiteral("reason"), reason}, {QStringLiteral("text"), text}});
    leave(1);
}

}  // namespace vlm::preview
