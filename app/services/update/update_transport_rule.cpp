/*
 * Decides for each address whether the update service may request it: any valid https address
 * passes, plain http only for a loopback host, and every other scheme is refused with a reason.
 */
#include "services/update/update_transport_rule.h"

#include <QHostAddress>

namespace vlm::app {

namespace {

bool isLoopbackHost(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

}  // namespace

std::optional<QString> updateTransportRefusal(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return QStringLiteral("the address %1 is not a valid web address").arg(url.toDisplayString());
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return std::nullopt;
    if (scheme == QLatin1String("http")) {
        if (isLoopbackHost(url.host()))
            return std::nullopt;
        return QStringLiteral("plain http is refused for %1; updates need https").arg(url.host());
    }
    return QStringLiteral("the address scheme \"%1\" is refused; updates need https").arg(url.scheme());
}

}  // namespace vlm::app
