/*
 * Builds the fixed list of navigation destinations and gives each destination and group a label in
 * English or Thai, chosen by the localizations' isThai() flag. navDestinations builds one static
 * vector on its first call, so every caller shares the same entries in the same order.
 * NavDestinationSpec::label passes its id to navLabel. navLabel also covers djMode, which the list
 * leaves out, and navGroupLabel returns an empty label for primary.
 */
#include "nav_destination.h"

#include "l10n/app_localizations.h"

namespace vlm::app {

namespace {

QString pickNavText(const AppLocalizations& localizations, const char* english, const char* thai)
{
    // Thai is used only when isThai() is true; every other language gets English. Both literals
    // are decoded as UTF-8.
    return localizations.isThai() ? QString::fromUtf8(thai) : QString::fromUtf8(english);
}

}  // namespace

QString NavDestinationSpec::label(const AppLocalizations& localizations) const
{
    return navLabel(localizations, id);
}

const std::vector<NavDestinationSpec>& navDestinations()
{
    using Kind = GlyphIcon::Kind;
    // A function-local static, so it is built once and handed out by reference. Its order is the
    // order the pane lists. Cameras is the only overlay entry.
    static const std::vector<NavDestinationSpec> destinations = {
        {NavId::live, Kind::liveTv, NavGroup::primary, NavPresentation::body},
        {NavId::playlist, Kind::musicQueue, NavGroup::primary, NavPresentation::body},
        {NavId::cameras, Kind::videocam, NavGroup::primary, NavPresentation::overlay},
        {NavId::radio, Kind::radio, NavGroup::primary, NavPresentation::body},
        {NavId::effects, Kind::tune, NavGroup::audio, NavPresentation::body},
        {NavId::soundPads, Kind::dashboard, NavGroup::audio, NavPresentation::body},
        {NavId::record, Kind::mic, NavGroup::capture, NavPresentation::body},
        {NavId::settings, Kind::settings, NavGroup::app, NavPresentation::body},
    };
    return destinations;
}

QString navLabel(const AppLocalizations& localizations, NavId id)
{
    switch (id) {
    case NavId::live:
        return pickNavText(localizations, "Live", "ไลฟ์");
    case NavId::playlist:
        return pickNavText(localizations, "Playlist", "เพลย์ลิสต์");
    case NavId::cameras:
        return pickNavText(localizations, "Cameras", "กล้อง");
    case NavId::radio:
        return pickNavText(localizations, "Radio", "เรดิโอ");
    case NavId::effects:
        return pickNavText(localizations, "Effects", "เอฟเฟกต์");
    case NavId::soundPads:
        return pickNavText(localizations, "Sound Pads", "แพดเสียง");
    case NavId::record:
        return pickNavText(localizations, "Recordings", "ไฟล์อัดเสียง");
    case NavId::settings:
        return pickNavText(localizations, "Settings", "ตั้งค่า");
    case NavId::djMode:
        return pickNavText(localizations, "DJ Mode", "โหมดดีเจ");
    }
    // Reached only when id holds a value outside the enumerators, and then the label is empty.
    return {};
}

QString navGroupLabel(const AppLocalizations& localizations, NavGroup group)
{
    switch (group) {
    case NavGroup::primary:
        // No header text, so the primary group shows no title.
        return {};
    case NavGroup::audio:
        return pickNavText(localizations, "Audio", "เสียง");
    case NavGroup::capture:
        return pickNavText(localizations, "Capture", "บันทึก");
    case NavGroup::app:
        return pickNavText(localizations, "App", "แอป");
    }
    return {};
}

}  // namespace vlm::app
