/*
 * Decides whether a pair request may be put before the user, using three maps from key to the
 * monotonic time its quiet period ends. mayShow prunes expired entries and then checks all three;
 * shown and declined set new deadlines, overwriting any earlier one for the same key.
 */
#include "viewmodels/camera/pair_request_gate.h"

namespace vlm::app {

namespace {

bool isQuiet(const std::map<std::string, std::int64_t>& untilMs, const std::string& key, std::int64_t now)
{
    const auto found = untilMs.find(key);
    // A key missing from the map is not quiet. A key whose deadline has been reached is not quiet
    // either, so at now == deadline the key is already free.
    return found != untilMs.end() && now < found->second;
}

}  // namespace

bool PairRequestGate::mayShow(const std::string& controllerId, const std::string& address)
{
    const std::int64_t now = _monotonicMs();
    _forgetExpired(now);
    return !isQuiet(_declinedIds, controllerId, now) && !isQuiet(_declinedAddresses, address, now)
        && !isQuiet(_shownAddresses, address, now);
}

void PairRequestGate::shown(const std::string& address)
{
    _shownAddresses[address] = _monotonicMs() + kShowIntervalMs;
}

void PairRequestGate::declined(const std::string& controllerId, const std::string& address)
{
    const std::int64_t until = _monotonicMs() + kDeclineQuietMs;
    _declinedIds[controllerId] = until;
    _declinedAddresses[address] = until;
}

// Entries come only from requests the user saw, but they must not pile up over a long show.
void PairRequestGate::_forgetExpired(std::int64_t now)
{
    for (auto* untilMs : {&_declinedIds, &_declinedAddresses, &_shownAddresses})
        std::erase_if(*untilMs, [now](const auto& entry) { return entry.second <= now; });
}

}  // namespace vlm::app
