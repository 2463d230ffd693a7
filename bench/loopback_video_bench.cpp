/*
 * Measures two costs of handing 1280x720 pictures to sessions: the time from offering a picture to
 * a slot until a loopback reader has received all its bytes, and the per-frame cost of copying one
 * message into a shared frame and offering it to 1, 4 or 8 slots. The first runs the server and
 * the reader on their own threads and alternates two solid frames; the reader is destroyed before
 * the server is stopped and joined.
 */
#include "broadcast/video/loopback_listener.h"
#include "broadcast/video/loopback_video_server.h"
#include "broadcast/video/video_frame.h"
#include "broadcast/video/video_frame_slot.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <optional>
#include <thread>
#include <vector>

namespace {

constexpr int width = 1280;
constexpr int height = 720;
// Four bytes per pixel: 1280 × 720 × 4 = 3,686,400 bytes, the only unit the reader counts in.
constexpr std::size_t pictureBytes = static_cast<std::size_t>(width) * height * 4;

vlm::SharedVideoFrame solidFrame(std::uint8_t value)
{
    return vlm::VideoFrame::adopt(std::vector<std::uint8_t>(pictureBytes, value), width, height);
}

// The encoder's end: reads whole pictures and counts them.
class CountingReader {
public:
    explicit CountingReader(std::uint16_t port) : _socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port);
        // Without a connection no reader thread starts and the count stays at zero.
        if (::connect(_socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
            _thread = std::thread([this] { read(); });
    }
    ~CountingReader()
    {
        ::shutdown(_socket.get(), SHUT_RDWR);
        if (_thread.joinable())
            _thread.join();
    }
    std::uint64_t pictures() const { return _pictures.load(); }

private:
    void read()
    {
        std::vector<std::uint8_t> buffer(1 << 20);
        std::size_t received = 0;
        while (true) {
            const ssize_t count = ::recv(_socket.get(), buffer.data(), buffer.size(), 0);
            if (count <= 0)
                return;
            // Only the remainder past whole pictures is kept: reads totalling 4,000,000 bytes
            // count one picture and leave 313,600 toward the next.
            received += static_cast<std::size_t>(count);
            while (received >= pictureBytes) {
                received -= pictureBytes;
                _pictures.fetch_add(1);
            }
        }
    }

    vlm::UniqueFd _socket;
    std::atomic<std::uint64_t> _pictures = 0;
    std::thread _thread;
};

// One 720p picture from the hand-over until the encoder's end has read all of it.
void BM_LoopbackPicture720p(benchmark::State& state)
{
    std::optional<vlm::LoopbackListener> listener = vlm::createLoopbackListener();
    if (!listener) {
        state.SkipWithError("no loopback listener");
        return;
    }
    vlm::VideoFrameSlot slot(width, height);
    // One frame a second, so repeats never mix into the measured pictures.
    vlm::LoopbackVideoServer server(listener->socket.get(), slot, 1, ::getpid());
    std::thread sender([&] { server.run(); });
    {
        CountingReader reader(listener->port);
        const vlm::SharedVideoFrame frames[2] = {solidFrame(10), solidFrame(200)};
        std::size_t next = 0;
        for (auto _ : state) {
            // The count taken before the offer lets the wait end only once a further whole picture
            // has arrived.
            const std::uint64_t before = reader.pictures();
            slot.offer(frames[next]);
            next = 1 - next;
            while (reader.pictures() == before)
                std::this_thread::yield();
        }
        // Each iteration moves exactly one picture, so bytes are iterations × 3,686,400.
        state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(pictureBytes));
    }
    server.requestStop();
    sender.join();
}
BENCHMARK(BM_LoopbackPicture720p)->UseRealTime()->Unit(benchmark::kMillisecond);

// What the UI thread pays per program frame: one copy out of the message, then a pointer per session.
void BM_HandOver720pToSessions(benchmark::State& state)
{
    const std::vector<std::uint8_t> message(pictureBytes, 77);
    std::vector<std::unique_ptr<vlm::VideoFrameSlot>> slots;
    // One slot per session, state.range(0) of them.
    for (std::int64_t index = 0; index < state.range(0); ++index)
        slots.push_back(std::make_unique<vlm::VideoFrameSlot>(width, height));
    for (auto _ : state) {
        // The message is copied once per frame; every slot then gets the same shared frame.
        const vlm::SharedVideoFrame frame = vlm::VideoFrame::copyOf(message, width, height);
        for (const auto& slot : slots)
            slot->offer(frame);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_HandOver720pToSessions)->Arg(1)->Arg(4)->Arg(8)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
