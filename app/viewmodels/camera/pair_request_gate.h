#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace vlm::app {

// Which pair requests a node shows its user for approval. After a Decline, that controller
// id and that address are not shown for kDeclineQuietMs; one address is shown at most once
// per kShowIntervalMs. So a host that repeats requests cannot keep the real Main's off the screen.
class PairRequestGate {
public:
    static constexpr std::int64_t kDeclineQuietMs = 60000;
    static constexpr std::int64_t kShowIntervalMs = 5000;

    explicit PairRequestGate(std::function<std::int64_t()> monotonicMs) : _monotonicMs(std::move(monotonicMs)) {}

    bool mayShow(const std::string& controllerId, const std::string& address);
    void shown(const std::string& address);
    void declined(const std::string& controllerId, const std::string& address);

private:
    void _forgetExpired(std::int64_t now);

    std::function<std::int64_t()> _monotonicMs;
    // Until when each is quiet.
    std::map<std::string, std::int64_t> _declinedIds;
    std::map<std::string, std::int64_t> _declinedAddresses;
    std::map<std::string, std::int64_t> _shownAddresses;
};

}  // namespace vlm::app
