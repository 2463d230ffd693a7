#pragma once

#include <QString>

#include <memory>

namespace vlm::app {

class ConfigHint;
// Hints have no equality of their own: two hints are the same only when they are the same
// object, which is how a screen tells a newly raised hint from the one it already shows.
using ConfigHintPointer = std::shared_ptr<const ConfigHint>;

// A configuration problem reported to the user as state; the texts are English only.
class ConfigHint {
public:
    virtual ~ConfigHint();
    virtual QString title() const = 0;
    virtual QString message() const = 0;

protected:
    ConfigHint() = default;
};

class ServerAndKeyMissingHint final : public ConfigHint {
public:
    static const ConfigHintPointer& instance();
    QString title() const override;
    QString message() const override;
};

class ServerMissingHint final : public ConfigHint {
public:
    static const ConfigHintPointer& instance();
    QString title() const override;
    QString message() const override;
};

class KeyMissingHint final : public ConfigHint {
public:
    static const ConfigHintPointer& instance();
    QString title() const override;
    QString message() const override;
};

// Made anew each time, carrying the server URL as typed (trimmed).
class InvalidSchemeHint final : public ConfigHint {
public:
    explicit InvalidSchemeHint(QString value);
    static ConfigHintPointer create(QString value);
    QString title() const override;
    QString message() const override;

    const QString value;
};

class ConnectionRejectedHint final : public ConfigHint {
public:
    static const ConfigHintPointer& instance();
    QString title() const override;
    QString message() const override;
};

class UnsupportedPlatformHint final : public ConfigHint {
public:
    static const ConfigHintPointer& instance();
    QString title() const override;
    QString message() const override;
};

class ChannelLimitReachedHint final : public ConfigHint {
public:
    static constexpr int kChannelLimit = 8;

    explicit ChannelLimitReachedHint(int limit);
    // The one hint in use, with the limit of 8 channels.
    static const ConfigHintPointer& instance();
    QString title() const override;
    QString message() const override;

    const int limit;
};

class NoEnabledChannelHint final : public ConfigHint {
public:
    static const ConfigHintPointer& instance();
    QString title() const override;
    QString message() const override;
};

// Whether the user mends the hint in a channel's stream settings (its server URL or stream key),
// so its message offers the way there.
bool isFixedInStreamSettings(const ConfigHint& hint);

}  // namespace vlm::app
