#include "unawaited_open.h"

#include <QDesktopServices>
#include <QUrl>

namespace vlm::app {

bool isOpenableWebAddress(const QString& url)
{
    const QUrl parsed(url.trimmed(), QUrl::StrictMode);
    if (!parsed.isValid() || parsed.host().isEmpty())
        return false;
    const QString scheme = parsed.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

void unawaitedOpen(const QString& url)
{
    if (!isOpenableWebAddress(url))
        return;
    // xdg-open is started detached by Qt; its outcome is not ours to report.
    QDesktopServices::openUrl(QUrl(url.trimmed(), QUrl::StrictMode));
}

}  // namespace vlm::app
