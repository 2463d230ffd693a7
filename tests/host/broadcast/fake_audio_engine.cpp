#include "fake_audio_engine.h"

#include <array>
#include <chrono>
#include <sstream>

namespace vlm::test {

namespace {

std::string describe(const char* name, double value)
{
    std::ostringstream text;
    text << name << ' ' << value;
    return text.str();
}

}  // namespace

FakeAudioEngine::FakeAudioEngine() : _renderThread([this] { render(); }) {}

FakeAudioEngine::~FakeAudioEngine()
{
    _running = false;
    _renderThread.join();
}

void FakeAudioEngine::render()
{
    constexpr std::uint32_t frames = 480;
    std::array<std::int16_t, frames * 2> block = {};
    auto next = std::chrono::steady_clock::now();
    while (_running.load()) {
        next += std::chrono::milliseconds(10);
        std::this_thread::sleep_until(next);
        // Taps run under the lock, so a removed tap is never called after removal returns.
        std::lock_guard lock(_mutex);
        for (std::int16_t& sample : block)
            sample = static_cast<std::int16_t>(_nextSample++);
        for (const auto& [id, tap] : _taps)
            tap(block.data(), frames, 48000, 2);
    }
}

int FakeAudioEngine::addPcmTap(PcmTap tap)
{
    std::lock_guard lock(_mutex);
    const int id = _nextTapId++;
    _taps.emplace(id, std::move(tap));
    return id;
}

void FakeAudioEngine::removePcmTap(int tapId)
{
    std::lock_guard lock(_mutex);
    _taps.erase(tapId);
}

bool FakeAudioEngine::micEnable(bool enabled)
{
    std::lock_guard lock(_mutex);
    _micUsers += enabled ? 1 : -1;
    return true;
}

void FakeAudioEngine::record(const char* setting, double value)
{
    std::lock_guard lock(_mutex);
    _settingCalls.push_back(describe(setting, value));
}

int FakeAudioEngine::tapCount() const
{
    std::lock_guard lock(_mutex);
    return static_cast<int>(_taps.size());
}

int FakeAudioEngine::micUsers() const
{
    std::lock_guard lock(_mutex);
    return _micUsers;
}

std::vector<std::string> FakeAudioEngine::settingCalls() const
{
    std::lock_guard lock(_mutex);
    return _settingCalls;
}

}  // namespace vlm::test
