#pragma once

#include "channels/binary_messenger.h"
#include "channels/method_channel.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace vlm {

class ProgramVideo;

// Program pictures that arrive on any thread (the application's frame tap hands them over on
// its pacing thread): queued at once and decoded, offered and answered on a thread of its own
// (real-time where granted), so the sender waits neither for the decoding nor for the UI loop.
// The picture stays in the message that brought it: the sessions share that message's bytes.
class ProgramVideoIntake {
public:
    // The program video is borrowed and must outlive this.
    explicit ProgramVideoIntake(ProgramVideo& video);
    // Ends the thread; a call still queued is answered with an error.
    ~ProgramVideoIntake();

    ProgramVideoIntake(const ProgramVideoIntake&) = delete;
    ProgramVideoIntake& operator=(const ProgramVideoIntake&) = delete;

    // Any thread, quick: one encoded method call and its reply. Only appendProgramVideoFrame
    // is served; another method is answered as not implemented.
    void receive(engine::Bytes call, engine::BinaryReply reply);

private:
    struct Pending {
        engine::Bytes call;
        engine::MethodResult result;
    };

    void _run();
    void _serve(engine::Bytes call, engine::MethodResult& result);

    ProgramVideo& _video;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<Pending> _queue;
    bool _isStopping = false;
    std::thread _worker;
};

}  // namespace vlm
