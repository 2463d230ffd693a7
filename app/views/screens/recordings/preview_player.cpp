#include "preview_player.h"

#include "l10n/app_localizations.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QPointer>
#include <QUrl>
#include <qcoro/qcorosignal.h>

namespace vlm::app {

namespace {

// A file that neither loads nor fails within this time counts as failed.
constexpr std::chrono::milliseconds kLoadTimeout(10000);

}  // namespace

PreviewPlayer::PreviewPlayer(QObject* parent) : QObject(parent)
{
    _player = new QMediaPlayer(this);
    _output = new QAudioOutput(this);
    _player->setAudioOutput(_output);
    connect(_player, &QMediaPlayer::positionChanged, this, &PreviewPlayer::positionChanged);
    connect(_player, &QMediaPlayer::durationChanged, this, &PreviewPlayer::durationChanged);
    connect(_player, &QMediaPlayer::playbackStateChanged, this, [this]() { emit stateChanged(state()); });
    connect(_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::EndOfMedia)
            emit completed();
        if (!_isLoading)
            return;
        if (status == QMediaPlayer::InvalidMedia) {
            _isLoading = false;
            _settledError = _player->errorString().isEmpty() ? QStringLiteral("invalid media") : _player->errorString();
            emit loadSettled(_settledError);
        } else if (status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia ||
                   status == QMediaPlayer::BufferingMedia) {
            _isLoading = false;
            emit loadSettled(QString());
        }
    });
    connect(_player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error, const QString& text) {
        if (!_isLoading)
            return;
        _isLoading = false;
        _settledError = text.isEmpty() ? QStringLiteral("unknown error") : text;
        emit loadSettled(_settledError);
    });
}

PreviewPlayer::~PreviewPlayer()
{
    _player->stop();
}

QCoro::Task<std::optional<QString>> PreviewPlayer::play(QString filePath)
{
    QPointer<PreviewPlayer> self(this);
    // Without an output the media plugin's audio thread writes into a sink that was never
    // opened and takes the whole studio down with it.
    const QAudioDevice output = QMediaDevices::defaultAudioOutput();
    if (output.isNull())
        co_return noAudioOutputText();
    _output->setDevice(output);
    // The same file again is loaded anew: a source that does not change reports nothing.
    _player->setSource(QUrl());
    _isLoading = true;
    _settledError.clear();
    _player->setSource(QUrl::fromLocalFile(filePath));
    if (!_isLoading && !_settledError.isEmpty())
        co_return _settledError;
    if (_isLoading) {
        const auto settled = co_await qCoro(this, &PreviewPlayer::loadSettled, kLoadTimeout);
        if (!self)
            co_return QStringLiteral("the player is gone");
        _isLoading = false;
        if (!settled)
            co_return QStringLiteral("the file did not load in time");
        if (!settled->isEmpty())
            co_return *settled;
    }
    _player->play();
    co_return std::nullopt;
}

void PreviewPlayer::pause()
{
    _player->pause();
}

void PreviewPlayer::resume()
{
    _player->play();
}

void PreviewPlayer::stop()
{
    _isLoading = false;
    _player->stop();
}

void PreviewPlayer::seek(qint64 milliseconds)
{
    _player->setPosition(milliseconds);
}

qint64 PreviewPlayer::duration() const
{
    return _player->duration();
}

QString PreviewPlayer::noAudioOutputText()
{
    return AppLocalizations::copy(QStringLiteral("no audio output"), QStringLiteral("ไม่มีอุปกรณ์เสียงออก"));
}

PreviewPlayer::State PreviewPlayer::state() const
{
    switch (_player->playbackState()) {
    case QMediaPlayer::PlayingState:
        return State::playing;
    case QMediaPlayer::PausedState:
        return State::paused;
    case QMediaPlayer::StoppedState:
        break;
    }
    return State::stopped;
}

}  // namespace vlm::app
