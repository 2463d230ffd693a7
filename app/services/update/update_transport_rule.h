#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace vlm::app {

// Whatever the manifest names is downloaded and run, so its transport must be authenticated:
// https everywhere, plain http only to this computer (loopback, for tests). Gives the reason
// an address is refused, or none when it may be requested.
std::optional<QString> updateTransportRefusal(const QUrl& url);

}  // namespace vlm::app
