/*
 * Maps an address's scheme to a libav protocol whitelist. A known scheme gets its transport chain,
 * so "https" gives "https,tls,tcp". Any other plain lowercase scheme is allowed alone. A refused,
 * empty or unusual scheme gives an empty string.
 */
#include "services/video/protocol_whitelist.h"

#include <QHash>
#include <QRegularExpression>
#include <QUrl>

namespace vlm::app {

QString protocolWhitelistFor(const QString& url)
{
    static const QHash<QString, QString> kTransports{
        {QStringLiteral("http"), QStringLiteral("http,tcp")},
        {QStringLiteral("https"), QStringLiteral("https,tls,tcp")},
        {QStringLiteral("rtmp"), QStringLiteral("rtmp,tcp")},
        {QStringLiteral("rtmps"), QStringLiteral("rtmps,tls,tcp")},
        {QStringLiteral("ftp"), QStringLiteral("ftp,tcp")},
        {QStringLiteral("file"), QStringLiteral("file")},
    };
    // Never played by the program's own player, whatever opens them elsewhere.
    static const QStringList kRefused{QStringLiteral("rtsp"), QStringLiteral("rtsps"), QStringLiteral("srt"),
                                      QStringLiteral("webrtc")};
    // A scheme with anything besides lowercase letters and digits after its first letter, such as
    // '+' or '.', is refused.
    static const QRegularExpression kPlainScheme(QStringLiteral("^[a-z][a-z0-9]*$"));
    const QString scheme = QUrl(url.trimmed(), QUrl::TolerantMode).scheme().toLower();
    if (scheme.isEmpty() || kRefused.contains(scheme) || !kPlainScheme.match(scheme).hasMatch())
        return {};
    return kTransports.value(scheme, scheme);
}

}  // namespace vlm::app
