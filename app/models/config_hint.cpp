/*
 * Supplies the title and message of each configuration hint. Most hint kinds have one immutable
 * object, created on first use and shared afterwards, so a screen can tell hints apart by pointer
 * identity alone. InvalidSchemeHint is made anew on each call because it carries the URL as typed.
 * isFixedInStreamSettings uses the dynamic type to pick out the four hints about the server URL,
 * the stream key or the URL scheme.
 */
#include "models/config_hint.h"

namespace vlm::app {

namespace {

// Each instantiation has its own static, so each Hint type gets one object. It is built on first
// call and kept for the program's life, so repeated instance() calls return the same pointer.
template <class Hint>
const ConfigHintPointer& sharedInstance()
{
    static const ConfigHintPointer hint = std::make_shared<const Hint>();
    return hint;
}

}  // namespace

// The destructor is virtual, so a hint is destroyed as its own class whatever base pointer holds
// it.
ConfigHint::~ConfigHint() = default;

const ConfigHintPointer& ServerAndKeyMissingHint::instance()
{
    return sharedInstance<ServerAndKeyMissingHint>();
}

QString ServerAndKeyMissingHint::title() const
{
    return QStringLiteral("Server not configured");
}

QString ServerAndKeyMissingHint::message() const
{
    return QStringLiteral("You need both an RTMP server URL and a stream key before going live. Tap the button below "
                          "to jump to the configuration screen.");
}

const ConfigHintPointer& ServerMissingHint::instance()
{
    return sharedInstance<ServerMissingHint>();
}

QString ServerMissingHint::title() const
{
    return QStringLiteral("Add the Server URL");
}

QString ServerMissingHint::message() const
{
    return QStringLiteral("Enter your RTMP Server URL. Example:\nrtmp://live.velmorant.example:1935/radio");
}

const ConfigHintPointer& KeyMissingHint::instance()
{
    return sharedInstance<KeyMissingHint>();
}

QString KeyMissingHint::title() const
{
    return QStringLiteral("Add the Stream Key");
}

QString KeyMissingHint::message() const
{
    return QStringLiteral("Enter the Stream Key from your broadcaster — usually a long string with no spaces.");
}

InvalidSchemeHint::InvalidSchemeHint(QString value) : value(std::move(value)) {}

// Returns a new object on every call, so two invalid-scheme hints are never the same hint, even
// for the same URL. A screen therefore treats each one as newly raised.
ConfigHintPointer InvalidSchemeHint::create(QString value)
{
    return std::make_shared<const InvalidSchemeHint>(std::move(value));
}

QString InvalidSchemeHint::title() const
{
    return QStringLiteral("Invalid URL format");
}

QString InvalidSchemeHint::message() const
{
    return QStringLiteral("The Server URL must start with rtmp:// or rtmps://.\n\nCurrent value:\n") + value;
}

const ConfigHintPointer& ConnectionRejectedHint::instance()
{
    return sharedInstance<ConnectionRejectedHint>();
}

QString ConnectionRejectedHint::title() const
{
    return QStringLiteral("Cannot connect");
}

QString ConnectionRejectedHint::message() const
{
    return QStringLiteral(
        "The server accepted the connection then dropped it immediately. Common causes:\n\n"
        "• Another client (iOS app, OBS, etc.) is publishing with the same Stream Key — stop it and try again.\n"
        "• The Stream Key has expired or is invalid — check with your provider.\n"
        "• Your account or plan has hit its quota / bandwidth limit.");
}

const ConfigHintPointer& UnsupportedPlatformHint::instance()
{
    return sharedInstance<UnsupportedPlatformHint>();
}

QString UnsupportedPlatformHint::title() const
{
    return QStringLiteral("Linux build is limited");
}

QString UnsupportedPlatformHint::message() const
{
    return QStringLiteral("Native audio, recording, and RTMP broadcast are not implemented for Linux yet. Use Android "
                          "or iOS for live features.");
}

ChannelLimitReachedHint::ChannelLimitReachedHint(int limit) : limit(limit) {}

const ConfigHintPointer& ChannelLimitReachedHint::instance()
{
    // Has its own static instead of using sharedInstance, because that template default-constructs
    // and this class needs the limit argument. The shared object always carries kChannelLimit.
    static const ConfigHintPointer hint = std::make_shared<const ChannelLimitReachedHint>(kChannelLimit);
    return hint;
}

QString ChannelLimitReachedHint::title() const
{
    return QStringLiteral("Channel limit reached");
}

QString ChannelLimitReachedHint::message() const
{
    // With limit 8 this reads "You can keep at most 8 RTMP channels. Delete one before adding
    // another."
    return QStringLiteral("You can keep at most ") + QString::number(limit)
           + QStringLiteral(" RTMP channels. Delete one before adding another.");
}

const ConfigHintPointer& NoEnabledChannelHint::instance()
{
    return sharedInstance<NoEnabledChannelHint>();
}

QString NoEnabledChannelHint::title() const
{
    return QStringLiteral("No RTMP channel enabled");
}

QString NoEnabledChannelHint::message() const
{
    return QStringLiteral("Turn on at least one RTMP channel, then press Go Live again.");
}

bool isFixedInStreamSettings(const ConfigHint& hint)
{
    // The test is on the dynamic type only. ConnectionRejected, UnsupportedPlatform,
    // ChannelLimitReached and NoEnabledChannel hints give false, as would any other subclass.
    return dynamic_cast<const ServerAndKeyMissingHint*>(&hint) || dynamic_cast<const ServerMissingHint*>(&hint) ||
           dynamic_cast<const KeyMissingHint*>(&hint) || dynamic_cast<const InvalidSchemeHint*>(&hint);
}

}  // namespace vlm::app
