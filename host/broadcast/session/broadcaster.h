#pragma once

#include "broadcast/broadcast_event_record.h"
#include "broadcast/session/broadcast_session.h"
#include "broadcast_session_settings.h"
#include "broadcast/publish/publish_target.h"
#include "broadcast/video/video_frame.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace vlm {

class ProgramAudio;

// The text of a session state, as the broadcast channel sends it.
std::string stateText(BroadcastSession::State state);

// The picture format that sessions started from now on also encode.
struct ProgramVideoFormat {
    int width = 1280;
    int height = 720;
    int fps = 24;
    int bitrateKbps = 2500;
};

// The broadcast sessions, one per channel id, and what they report. A session runs from its
// start until it is stopped, replaced under its id, or the broadcaster ends.
class Broadcaster {
public:
    // Called on the UI thread or a session's threads.
    using Report = std::function<void(BroadcastEventRecord record)>;

    // The audio is borrowed and must outlive the broadcaster.
    Broadcaster(ProgramAudio& audio, Report report);
    // Ends every encoder first, then waits for the sessions.
    ~Broadcaster();

    Broadcaster(const Broadcaster&) = delete;
    Broadcaster& operator=(const Broadcaster&) = delete;

    // UI thread. A start without an encoder or without a target (its server URL was refused)
    // reports an error and the ERROR state; otherwise it ends the channel's running session first.
    void start(const BroadcastSessionSettings& settings, const std::optional<PublishTarget>& target,
               const std::optional<ProgramVideoFormat>& video);
    void stop(const std::string& channelId);
    // LIVE when any session is live, CONNECTING when any is connecting or reconnecting, else IDLE.
    std::string currentState() const;
    // Any thread.
    bool hasSessions() const;
    // Any thread. One picture serves every session of its size; the others drop it.
    void offerPicture(const SharedVideoFrame& picture);
    // UI thread, for each delivered record: a session whose supervisor ended by itself gives
    // back its tap and microphone.
    void noteDelivered(const BroadcastEventRecord& record);

private:
    struct SessionEntry {
        std::uint64_t serial = 0;
        std::unique_ptr<BroadcastSession> session;
    };

    std::unique_ptr<BroadcastSession> _makeSession(const BroadcastSessionSettings& settings,
                                                   const PublishTarget& target, std::uint64_t serial);
    void _reportStartFailure(const std::string& channelId, const std::string& message, const std::string& code);

    ProgramAudio& _audio;
    Report _report;
    QString _encoderPath;
    std::map<std::string, SessionEntry> _sessions;
    // Changes of _sessions and every look from another thread hold it; the UI thread reads without.
    mutable std::mutex _sessionsMutex;
    std::uint64_t _nextSerial = 1;
};

}  // namespace vlm
