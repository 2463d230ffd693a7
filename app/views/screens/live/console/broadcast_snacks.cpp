/*
 * Turns a change between two broadcast states into at most one snack and shows it.
 * BroadcastSnack::of checks in a fixed order and returns the first match: a new config hint, more
 * live channels than before, the start of reconnecting, then a channel newly in error. Otherwise
 * it returns an empty snack. showBroadcastSnack then picks the snack's kind of bar, its tone and
 * its action.
 */
#include "broadcast_snacks.h"

#include "l10n/app_localizations.h"
#include "viewmodels/broadcast_view_model.h"
#include "views/screens/radio/secret_mask.h"
#include "views/widgets/overlay/snack_messenger.h"

#include <QSet>

#include <algorithm>

namespace vlm::app {

namespace {

QStringList streamKeysOf(const BroadcastVmState& state)
{
    // One key per channel, taken from the newest state, so messages are masked against the keys
    // the channels hold now.
    QStringList keys;
    for (const BroadcastChannel& channel : state.channels)
        keys.append(channel.config.streamKey);
    return keys;
}

bool anyReconnecting(const BroadcastVmState& state)
{
    const auto& entries = state.runtimes.entries();
    return std::any_of(entries.begin(), entries.end(),
                       [](const ChannelRuntimeMap::Entry& entry) { return entry.second.state == BroadcastState::reconnecting; });
}

}  // namespace

BroadcastSnack BroadcastSnack::of(const BroadcastVmState* previous, const BroadcastVmState& next)
{
    const QStringList keys = streamKeysOf(next);
    // Another hint object is a new hint, even with the same words.
    if (next.hint && (!previous || previous->hint != next.hint)) {
        const QString firstLine = next.hint->message().section(QLatin1Char('\n'), 0, 0);
        return {Kind::hint, maskSecrets(next.hint->title() + QStringLiteral(" — ") + firstLine, keys), next.hint};
    }
    // A null previous counts as zero live channels and no reconnecting or failed channels, so the
    // first state can raise any of these snacks.
    if ((previous ? previous->liveCount() : 0) < next.liveCount())
        return {Kind::live, AppLocalizations::copy(QStringLiteral("You are live"), QStringLiteral("กำลังออกอากาศแล้ว")), {}};
    if (anyReconnecting(next) && !(previous && anyReconnecting(*previous)))
        return {Kind::reconnecting, AppLocalizations::copy(QStringLiteral("Reconnecting…"), QStringLiteral("กำลังเชื่อมต่อใหม่…")), {}};
    QSet<QString> failedBefore;
    if (previous) {
        for (const auto& [channelId, runtime] : previous->runtimes.entries()) {
            if (runtime.state == BroadcastState::error)
                failedBefore.insert(channelId);
        }
    }
    // Only the first channel in runtimes order that is in error now and was not before gets
    // reported. A channel that stays in error raises nothing.
    for (const auto& [channelId, runtime] : next.runtimes.entries()) {
        if (runtime.state != BroadcastState::error || failedBefore.contains(channelId))
            continue;
        // A missing or blank error falls back to the generic text; otherwise stream keys are
        // masked out of it.
        const QString error = runtime.lastError.value_or(QString()).trimmed();
        return {Kind::error,
                error.isEmpty() ? AppLocalizations::copy(QStringLiteral("Connection Error"), QStringLiteral("เชื่อมต่อไม่ได้"))
                                : maskSecrets(error, keys),
                {}};
    }
    return {};
}

void showBroadcastSnack(QWidget* context, const BroadcastSnack& snack, BroadcastViewModel& broadcast,
                        const BroadcastSnackPlace& place)
{
    SnackMessage message;
    switch (snack.kind) {
    // An empty snack shows nothing.
    case BroadcastSnack::Kind::none:
        return;
    case BroadcastSnack::Kind::hint: {
        // A click on the bar beside its action dismisses it all the same.
        if (place.openSetup && isFixedInStreamSettings(*snack.hint))
            message = SnackMessage::kept(context, snack.text, AppLocalizations::copy(QStringLiteral("Set up"), QStringLiteral("ตั้งค่า")),
                                         place.openSetup, SnackTone::error);
        else
            message = SnackMessage::kept(context, snack.text, AppLocalizations::copy(QStringLiteral("Dismiss"), QStringLiteral("ปิด")),
                                         [&broadcast]() { broadcast.clearConfigHint(); }, SnackTone::error);
        const ConfigHintPointer hint = snack.hint;
        // The hint pointer is captured by value so the callback reports the hint this bar showed.
        // broadcast is captured by reference and must outlive the bar.
        message.onClosed = [&broadcast, hint]() { broadcast.hintSnackBarClosed(hint); };
        break;
    }
    case BroadcastSnack::Kind::reconnecting:
        message = SnackMessage::timed(context, snack.text, SnackTone::warning);
        break;
    case BroadcastSnack::Kind::live:
    case BroadcastSnack::Kind::error:
        message = SnackMessage::timed(context, snack.text, SnackTone::error);
        break;
    }
    message.keepAbove = place.keepAbove;
    SnackMessenger::of(context)->showNow(std::move(message));
}

}  // namespace vlm::app
