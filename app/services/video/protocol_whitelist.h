#pragma once

#include <QString>

namespace vlm::app {

// The libav protocols a network video address may open: its own scheme and the transports under
// it, so that a playlist fetched from it cannot reach a local file or another kind of server.
// Empty when the address has no scheme libav should open.
QString protocolWhitelistFor(const QString& url);

}  // namespace vlm::app
