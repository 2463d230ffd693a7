#pragma once

#include "broadcast_engine_link.h"
#include "broadcast_event_record.h"
#include "broadcast_session_settings.h"
#include "capture/screen_capturer.h"
#include "serving/channel_pair_host.h"
#include "serving/host_event_queue.h"
#include "serving/method_table.h"
#include "video_frame.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vlm {

class BroadcastSession;

// Serves the broadcast channel pair: one session per channel id, the broadcast sound settings
// of the audio engine, and the sessions' reports as events.
class BroadcastChannelHost {
public:
    BroadcastChannelHost(engine::BinaryMessenger& messenger, QObject* drainTarget,
                         BroadcastEngineLink engine = {});
    // Ends every encoder first, then waits for the sessions.
    ~BroadcastChannelHost();

    BroadcastChannelHost(const BroadcastChannelHost&) = delete;
    BroadcastChannelHost& operator=(const BroadcastChannelHost&) = delete;

    void drainEvents();

    // How many screen captures were tried so far; none while capture, program video or every
    // session is missing.
    std::uint64_t screenCapturesTried() const { return _screenCapturesTried; }

private:
    struct SessionEntry {
        std::uint64_t serial = 0;
        std::unique_ptr<BroadcastSession> session;
    };

    MethodTable makeMethodTable();
    void start(const engine::EncodableMap& args);
    void stop(const std::string& channelId);
    std::string currentState() const;
    void startProgramVideo(const engine::EncodableMap& args);
    void appendProgramVideoFrame(const engine::EncodableMap& args);
    void startScreenCapture();
    void stopScreenCapture();
    // UI thread, at each capture timer expiry.
    void captureScreen();
    void offerToSessions(const SharedVideoFrame& frame);
    std::unique_ptr<BroadcastSession> makeSession(const BroadcastSessionSettings& settings,
                                                  std::uint64_t serial);
    void reportMissingEncoder(const std::string& channelId);
    void reportRefusedServer(const std::string& channelId);
    void queueEvent(BroadcastEventRecord record);
    // UI thread: a session whose supervisor ended by itself gives back its tap and microphone.
    void releaseEndedSession(const BroadcastEventRecord& record);

    BroadcastEngineLink _engine;
    QString _encoderPath;
    std::map<std::string, SessionEntry> _sessions;
    std::uint64_t _nextSerial = 1;
    // Program-video settings for sessions started from now on.
    bool _programVideoEnabled = false;
    int _programVideoWidth = 1280;
    int _programVideoHeight = 720;
    int _programVideoFps = 24;
    int _programVideoBitrateKbps = 2500;
    bool _screenCaptureActive = false;
    ScreenCapturer _screenCapturer;
    // Reused by every capture; the sessions get one shared copy of each picture.
    std::vector<std::uint8_t> _captureBuffer;
    std::uint64_t _screenCapturesTried = 0;
    QTimer _captureTimer;
    HostEventQueue<BroadcastEventRecord> _queue;
    MethodTable _methods;
    ChannelPairHost _channels;
};

}  // namespace vlm
