#pragma once

#include <QString>

namespace vlm::app {

// Hands a web address to the desktop's default handler without waiting. Anything but an
// http(s) address with a host is dropped: the address comes from the update manifest, and
// a file: or custom scheme would open local files or other programs.
void unawaitedOpen(const QString& url);

// Whether unawaitedOpen would hand the address on.
bool isOpenableWebAddress(const QString& url);

}  // namespace vlm::app
