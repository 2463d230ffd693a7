#pragma once

#include <QString>

namespace vlm::app {

// The trimmed address from its last "." on, the dot kept (".23" for 192.168.1.23); an address
// without a dot whole.
QString lastAddressSegment(const QString& address);

}  // namespace vlm::app
