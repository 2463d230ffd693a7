/*
 * Builds a throwaway desktop for driving the real studio: an Xvfb screen, openbox as window
 * manager, optionally trayer as system tray, and a temporary home whose config directory holds the
 * preferences file. The constructor fixes one environment that openbox, the studio, the tray and
 * every tool run share, so all of them use the same display and the same home. Callers construct
 * the rig, call start, optionally write preferences, then call startStudio and query windows
 * through runTool, which runs xdotool, wmctrl, xwininfo and xprop. The destructor stops the
 * studio, then the tray, then the window manager.
 */
#include "desktop_rig.h"

#include "support/wait_until.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>


namespace vlm::test {

namespace {

const QString kStudio = QStringLiteral(VELMORANT_BIN_DIR "/velmorant");

// Reads "name: number" from xwininfo text, taking the first match; "Width: 900" gives 900, and a
// missing field gives -1. escape makes spaces and punctuation in the name match literally.
int field(const QString& text, const QString& name)
{
    const QRegularExpression pattern(QRegularExpression::escape(name) + QStringLiteral(":\\s*(-?\\d+)"));
    const auto match = pattern.match(text);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// Sends SIGTERM through terminate and waits 3 s, then kills and waits another 3 s; a process that
// was never started or has already ended returns at once.
void stop(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(3000);
    }
}

// The pause between checks in waitForTools.
constexpr int kToolPauseMs = 50;

}  // namespace

bool waitForTools(const std::function<bool()>& condition, int timeoutMs)
{
    return waitUntil(condition, timeoutMs, kToolPauseMs);
}

DesktopRig::DesktopRig(int width, int height) : _xvfb(width, height)
{
    // Starts from the runner's environment, then points DISPLAY at this Xvfb and HOME and the
    // config directory at the temporary home, so no user settings reach the studio.
    _environment = QProcessEnvironment::systemEnvironment();
    _environment.insert(QStringLiteral("DISPLAY"), _xvfb.display());
    _environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    _environment.insert(QStringLiteral("HOME"), _home.path());
    _environment.insert(QStringLiteral("VELMORANT_CONFIG_DIR"), _home.path() + QStringLiteral("/.config"));
    _environment.insert(QStringLiteral("VELMORANT_AUDIO"), QStringLiteral("null"));
    _environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    // Without XDG_CONFIG_HOME or the session bus address, neither the studio nor the tools can
    // reach the runner's own configuration or desktop session.
    _environment.remove(QStringLiteral("XDG_CONFIG_HOME"));
    _environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    _environment.remove(QStringLiteral("VELMORANT_UNDER_TEST_RUNNER"));
    // Both processes get the environment as it stands here; the tray and the tool runs copy
    // _environment later, when they start.
    _windowManager.setProcessEnvironment(_environment);
    _studio.setProcessEnvironment(_environment);
}

DesktopRig::~DesktopRig()
{
    // The studio stops first, while its window manager and tray still exist; stopTray does nothing
    // when no tray was started.
    stop(_studio);
    stopTray();
    stop(_windowManager);
}

QString DesktopRig::start(bool withTray)
{
    // When Xvfb is not running, its error text becomes start's error.
    if (!_xvfb.isRunning())
        return _xvfb.error();
    _windowManager.start(QStringLiteral("openbox"), {});
    if (!_windowManager.waitForStarted(5000))
        return QStringLiteral("openbox did not start (scripts/setup installs it)");
    // openbox owns the screen once it answers for the window manager's selection.
    if (!waitForTools([this] { return runTool(QStringLiteral("wmctrl"), {QStringLiteral("-m")}).contains("Openbox"); },
                   10000))
        return QStringLiteral("openbox did not take the screen");
    // The tray starts only after openbox manages the screen.
    if (withTray && !startTray())
        return QStringLiteral("trayer did not start (scripts/setup installs it)");
    return {};
}

bool DesktopRig::startTray()
{
    // Each call makes a new QProcess and replaces any earlier one.
    _tray = std::make_unique<QProcess>();
    _tray->setProcessEnvironment(_environment);
    // A 24-pixel-high tray on the top edge, aligned right, as wide as its icons request.
    _tray->start(QStringLiteral("trayer"), {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"),
                                            QStringLiteral("right"), QStringLiteral("--widthtype"),
                                            QStringLiteral("request"), QStringLiteral("--height"), QStringLiteral("24")});
    if (!_tray->waitForStarted(5000))
        return false;
    // The tray is there once it owns the system tray selection of screen 0.
    return waitForTools(
        [this] {
            // Ready once xdotool finds a window of class trayer; empty output means none yet.
            return !runTool(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--class"),
                                                        QStringLiteral("trayer")})
                        .trimmed()
                        .isEmpty();
        },
        10000);
}

void DesktopRig::stopTray()
{
    if (_tray)
        stop(*_tray);
}

void DesktopRig::writePreferences(const QString& json)
{
    // mkpath creates .config when it is missing and succeeds when it already exists.
    QDir().mkpath(_home.path() + QStringLiteral("/.config"));
    QFile file(preferencesPath());
    // Truncate replaces the whole earlier file, not just its first bytes.
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(json.toUtf8());
}

QString DesktopRig::preferencesPath() const
{
    // Inside the directory given to the studio as VELMORANT_CONFIG_DIR.
    return _home.path() + QStringLiteral("/.config/preferences.json");
}

QString DesktopRig::geometryRecord() const
{
    QFile file(preferencesPath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A missing file, invalid JSON, a missing key or a non-string value all give an empty string,
    // so callers compare records without further checks.
    return QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("windows_geometry")).toString();
}

bool DesktopRig::startStudio()
{
    // Merged channels put standard error into readAll, which the tests print when the exit code is
    // wrong.
    _studio.setProcessChannelMode(QProcess::MergedChannels);
    _studio.start(kStudio, {});
    return _studio.waitForStarted(5000);
}

QString DesktopRig::waitForWindow(int timeoutMs)
{
    QString id;
    waitForTools(
        [this, &id] {
            // --onlyvisible with the anchored name finds only mapped windows titled exactly
            // VELMORANT.
            const QStringList ids = runTool(QStringLiteral("xdotool"), {QStringLiteral("search"),
                                                                       QStringLiteral("--onlyvisible"),
                                                                       QStringLiteral("--name"),
                                                                       QStringLiteral("^VELMORANT$")})
                                        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            for (const QString& candidate : ids) {
                const auto info = windowInfo(candidate);
                // A window must be viewable and wider than 100 px to count, which passes over
                // small or unmapped windows with the same title.
                if (info && info->isViewable && info->client.width() > 100) {
                    id = candidate;
                    return true;
                }
            }
            return false;
        },
        timeoutMs);
    // Empty when the wait ran out, since id is set only when a window qualifies.
    return id;
}

std::optional<WindowInfo> DesktopRig::windowInfo(const QString& id) const
{
    const QString text = runTool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
    // Without "Map State" (bad id, window gone) there is nothing to parse.
    if (!text.contains(QStringLiteral("Map State")))
        return std::nullopt;
    WindowInfo info;
    // Absolute position and inner size; any field xwininfo did not print comes out as -1.
    info.client = QRect(field(text, QStringLiteral("Absolute upper-left X")),
                        field(text, QStringLiteral("Absolute upper-left Y")), field(text, QStringLiteral("Width")),
                        field(text, QStringLiteral("Height")));
    info.isViewable = text.contains(QStringLiteral("Map State: IsViewable"));
    return info;
}

std::optional<QMargins> DesktopRig::frameExtents(const QString& id) const
{
    // "_NET_FRAME_EXTENTS(CARDINAL) = left, right, top, bottom"
    const QString text = runTool(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_FRAME_EXTENTS")});
    const auto match =
        QRegularExpression(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)")).match(text);
    if (!match.hasMatch())
        return std::nullopt;
    // xprop lists left, right, top, bottom, but QMargins takes left, top, right, bottom, so
    // captures 1, 3, 2, 4 reorder them: "= 1, 1, 22, 4" gives left 1, top 22, right 1, bottom 4.
    return QMargins(match.captured(1).toInt(), match.captured(3).toInt(), match.captured(2).toInt(),
                    match.captured(4).toInt());
}

QString DesktopRig::runTool(const QString& program, const QStringList& arguments) const
{
    QProcess tool;
    tool.setProcessEnvironment(_environment);
    tool.start(program, arguments);
    // Waits at most 10 s and returns whatever standard output was read by then.
    tool.waitForFinished(10000);
    return QString::fromUtf8(tool.readAllStandardOutput());
}

}  // namespace vlm::test
