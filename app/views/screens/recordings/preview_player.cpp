/*
 * Plays each file in a child QProcess started with the file path and talks to it in line-delimited
 * JSON. _send writes commands to its input; _readEvents reads its output line by line and _handle
 * dispatches each event. play() is a coroutine that starts the child and waits for loadSettled.
 * _handle emits that on "loaded", and _fail emits it with the error text while loading. _child is
 * the current process. _endChild takes it and disconnects it, so an old process can no longer
 * reach the player and _fail ignores calls with no current child. The _silence timer runs only
 * while playing and each event restarts it.
 */
#include "preview_player.h"

#include "l10n/app_localizations.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QProcess>
#include <qcoro/qcorosignal.h>

#include <dlfcn.h>

namespace vlm::app {

namespace {

// A file that neither loads nor fails within this time counts as failed.
constexpr std::chrono::milliseconds kLoadTimeout(10000);
// A playing preview reports its position several times a second; this long without a word, it is stuck.
constexpr std::chrono::milliseconds kSilenceLimit(10000);
// How long a preview that was asked to end may take before it is killed.
constexpr int kEndGraceMs = 1000;

// velmorant-preview sits beside the executable, one folder above the application module;
// the module knows where it was loaded from, also when a test program loads it.
QString previewProgram()
{
    // dladdr on a function of this module yields the module's own file; when that fails the
    // program path is empty.
    Dl_info module{};
    if (dladdr(reinterpret_cast<const void*>(&PreviewPlayer::noAudioOutputText), &module) == 0 || !module.dli_fname)
        return {};
    QDir folder = QFileInfo(QString::fromLocal8Bit(module.dli_fname)).absoluteDir();
    // One folder up from the module's folder: a module in <dir>/lib gives <dir>/velmorant-preview.
    folder.cdUp();
    return folder.filePath(QStringLiteral("velmorant-preview"));
}

}  // namespace

PreviewPlayer::PreviewPlayer(QObject* parent) : QObject(parent)
{
    _silence.setSingleShot(true);
    _silence.setInterval(kSilenceLimit);
    // Single-shot: it fires only when no event restarts it within kSilenceLimit while playing.
    connect(&_silence, &QTimer::timeout, this, [this]() { _fail(QStringLiteral("the player stopped answering")); });
}

PreviewPlayer::~PreviewPlayer()
{
    // Killed, not asked: a stuck preview must not hold up the studio's way out.
    for (auto* child : findChildren<QProcess*>(QString(), Qt::FindDirectChildrenOnly)) {
        // Disconnected first so the killed child's finished signal cannot call _fail on a player
        // being destroyed.
        disconnect(child, nullptr, this, nullptr);
        child->kill();
        child->waitForFinished(kEndGraceMs);
    }
}

QCoro::Task<std::optional<QString>> PreviewPlayer::play(QString filePath)
{
    // After the co_await the player may have been destroyed; the QPointer is checked before
    // touching any member.
    QPointer<PreviewPlayer> self(this);
    // Ends any earlier child and reports stopped before the load fields are reset.
    stop();
    _duration = 0;
    _isLoading = true;
    _settledError.clear();
    _child = new QProcess(this);
    _child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    connect(_child, &QProcess::readyReadStandardOutput, this, &PreviewPlayer::_readEvents);
    connect(_child, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            _fail(QStringLiteral("the player did not start"));
    });
    connect(_child, &QProcess::finished, this, [this]() {
        _readEvents();
        if (_child)
            _fail(QStringLiteral("the player ended unexpectedly"));
    });
    _child->start(previewProgram(), {filePath});
    // A start that fails at once can run _fail inside start(); that clears _isLoading and stores
    // _settledError, so nothing is awaited.
    if (_isLoading) {
        const auto settled = co_await qCoro(this, &PreviewPlayer::loadSettled, kLoadTimeout);
        if (!self)
            co_return QStringLiteral("the player is gone");
        // On timeout the flag is cleared before stop(), so the ended child's load cannot be
        // settled later.
        if (!settled) {
            _isLoading = false;
            stop();
            co_return QStringLiteral("the file did not load in time");
        }
    }
    // A failed load leaves its text here; a successful one leaves the value cleared above.
    if (!_settledError.isEmpty())
        co_return _settledError;
    co_return std::nullopt;
}

void PreviewPlayer::pause()
{
    _send({{QStringLiteral("command"), QStringLiteral("pause")}});
}

void PreviewPlayer::resume()
{
    _send({{QStringLiteral("command"), QStringLiteral("play")}});
}

void PreviewPlayer::stop()
{
    _endChild();
    _setState(State::stopped);
}

void PreviewPlayer::seek(qint64 milliseconds)
{
    _send({{QStringLiteral("command"), QStringLiteral("seek")}, {QStringLiteral("ms"), milliseconds}});
}

QString PreviewPlayer::noAudioOutputText()
{
    return AppLocalizations::copy(QStringLiteral("no audio output"), QStringLiteral("ไม่มีอุปกรณ์เสียงออก"));
}

void PreviewPlayer::_readEvents()
{
    // Only whole lines are handled; a partial line waits for the next readyRead. _child is
    // rechecked because _handle may end it.
    while (_child && _child->canReadLine())
        _handle(QJsonDocument::fromJson(_child->readLine()).object());
}

void PreviewPlayer::_handle(const QJsonObject& event)
{
    if (_state == State::playing)
        _silence.start();
    const QString name = event.value(QStringLiteral("event")).toString();
    if (name == QLatin1String("loaded") || name == QLatin1String("duration")) {
        const qint64 length = event.value(QStringLiteral("ms")).toInteger();
        // Zero and repeated lengths do not emit durationChanged.
        if (length > 0 && length != _duration) {
            _duration = length;
            emit durationChanged(length);
        }
        // Only "loaded" settles a pending play(); "duration" just updates the length.
        if (name == QLatin1String("loaded") && _isLoading) {
            _isLoading = false;
            emit loadSettled(QString());
        }
    } else if (name == QLatin1String("position")) {
        emit positionChanged(event.value(QStringLiteral("ms")).toInteger());
    } else if (name == QLatin1String("state")) {
        const QString state = event.value(QStringLiteral("state")).toString();
        // Any state text other than playing or paused counts as stopped.
        _setState(state == QLatin1String("playing") ? State::playing
                  : state == QLatin1String("paused") ? State::paused
                                                     : State::stopped);
    } else if (name == QLatin1String("ended")) {
        // completed comes before stop(), so listeners see it before the stopped state change.
        emit completed();
        stop();
    } else if (name == QLatin1String("error")) {
        const QString text = event.value(QStringLiteral("text")).toString();
        // A missing text becomes "unknown error"; the noAudioOutput reason uses the localized text
        // instead.
        _fail(event.value(QStringLiteral("reason")).toString() == QLatin1String("noAudioOutput")
                  ? noAudioOutputText()
                  : (text.isEmpty() ? QStringLiteral("unknown error") : text));
    }
}

void PreviewPlayer::_fail(const QString& error)
{
    // stop() nulls _child, so each child's failure is reported once; with no current child the
    // call is ignored.
    if (!_child)
        return;
    stop();
    // While loading, the error goes to the waiting play() rather than failed.
    if (_isLoading) {
        _isLoading = false;
        _settledError = error;
        emit loadSettled(error);
        return;
    }
    emit failed(error);
}

void PreviewPlayer::_send(const QJsonObject& command)
{
    // Commands are dropped when no child is running; each is one compact JSON line.
    if (_child && _child->state() == QProcess::Running)
        _child->write(QJsonDocument(command).toJson(QJsonDocument::Compact) + '\n');
}

void PreviewPlayer::_setState(State state)
{
    // Every state but playing stops the timer, so a paused preview never fails for silence;
    // playing restarts it even if unchanged.
    if (state == State::playing)
        _silence.start();
    else
        _silence.stop();
    if (state == _state)
        return;
    _state = state;
    emit stateChanged(state);
}

void PreviewPlayer::_endChild()
{
    // _child is nulled first, so handlers running during the shutdown see no current child.
    QProcess* child = std::exchange(_child, nullptr);
    if (!child)
        return;
    disconnect(child, nullptr, this, nullptr);
    if (child->state() == QProcess::NotRunning) {
        child->deleteLater();
        return;
    }
    // The child deletes itself once finished. The kill timer uses the child as context, so it is
    // dropped if the child is gone first.
    connect(child, &QProcess::finished, child, &QObject::deleteLater);
    // It leaves by itself when its input closes; one that is stuck is killed.
    child->closeWriteChannel();
    QTimer::singleShot(kEndGraceMs, child, [child]() { child->kill(); });
}

}  // namespace vlm::app
