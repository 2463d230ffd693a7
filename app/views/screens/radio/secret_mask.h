#pragma once

#include <QString>
#include <QStringList>

namespace vlm::app {

// The masking rule of what the studio shows; the host masks its log lines and errors by a
// rule of its own (the whole secret becomes "****", host/broadcast/secret_mask.h), so the
// two stay separate.
// Every occurrence of the key in the URL becomes the key's first few characters and "***"
// (four of a long key, half of a short one, so a short key is never shown whole), and a
// user:password part of the URL becomes "***", as does the value of a query parameter named
// passphrase, password, pass, key, token or secret (in any case). An empty key leaves the key
// part alone.
QString maskKeyInUrl(const QString& url, const QString& streamKey);

// Whether the URL carries a user:password (or user) part before its host.
bool hasUserInfo(const QString& url);

// The same masking for free text such as log lines and messages, for every given key.
QString maskSecrets(const QString& text, const QStringList& streamKeys);

}  // namespace vlm::app
