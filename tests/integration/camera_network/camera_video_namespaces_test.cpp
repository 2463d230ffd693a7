/*
 * Integration test of the camera video path between a Main in host 0 and a paired node in host 1,
 * with host 2 as an unpaired host on the same LAN. PairedStudios starts both studios with the
 * synthetic camera, pairs them and reads the stream address the Main learnt. The test fetches that
 * address with curl and with raw Python sockets from inside the hosts, checking the multipart
 * stream, the snapshot, refusals and the client limit. It also follows the Main's mjpegViewer
 * state as the node's camera is switched off and back on.
 */
#include "app/services/mjpeg/http_test_client.h"
#include "services/camera/synthetic_frame_pattern.h"
#include "support/appctl_process.h"
#include "support/line_process.h"
#include "support/network_namespace_rig.h"
#include "support/scoped_environment.h"
#include "support/wait_until.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace vlm::test {
namespace {

using Json = nlohmann::json;
using app::SyntheticFramePattern;

// Takes the view model by name because this test reads both "camera" and "mjpegViewer".
Json waitForState(AppctlProcess& studio, const std::string& viewModel, const std::function<bool(const Json&)>& predicate,
                  int timeoutMs = 8000)
{
    return studio.stateWhen(viewModel, predicate, timeoutMs);
}

// A Main in host 0 paired with a node in host 1, both with the synthetic cameras; host 2 is a
// stranger on the same LAN.
struct PairedStudios {
    NetworkNamespaceRig rig{{3, true, {}}};
    std::unique_ptr<AppctlProcess> main;
    std::unique_ptr<AppctlProcess> node;
    std::string nodeId;

    void start()
    {
        // Scoped to start(), so the variable is set while both studios are constructed and is
        // unset again when start() returns.
        const ScopedEnvironment synthetic("VELMORANT_CAMERA", "synthetic");
        main = std::make_unique<AppctlProcess>(rig.execPrefix(0));
        node = std::make_unique<AppctlProcess>(rig.execPrefix(1));
        // Both studios must finish loading before either one gets a role.
        for (AppctlProcess* studio : {main.get(), node.get()}) {
            const Json loaded = waitForState(*studio, "camera", [](Json s) { return !s["localNodeId"].get<std::string>().empty(); },
                                             15000);
            ASSERT_TRUE(loaded.is_object()) << studio->process().errorOutput().toStdString();
        }
        ASSERT_TRUE(main->call("camera", "setRole", {{"role", "main"}}).contains("result"));
        ASSERT_TRUE(node->call("camera", "setRole", {{"role", "node"}}).contains("result"));
        const Json nodeState = node->state("camera");
        nodeId = nodeState["localNodeId"];
        const Json heard = waitForState(*main, "camera", [&](Json s) { return s["remoteNodes"].contains(nodeId); });
        ASSERT_TRUE(heard["remoteNodes"].contains(nodeId));
        // Does not wait for isPaired; the test instead polls streamUrlOnMain until an address
        // appears.
        ASSERT_EQ(main->call("camera", "pairWithNode", {{"nodeId", nodeId}, {"code", nodeState["pairingCode"]}})["result"],
                  true);
    }

    // The stream address the Main learnt for the node's camera, or empty.
    std::string streamUrlOnMain()
    {
        const Json state = main->state("camera", 2000);
        if (!state.is_object() || !state["remoteNodes"].contains(nodeId))
            return {};
        for (const Json& camera : state["remoteNodes"][nodeId]["cameras"]) {
            if (!camera["streamUrl"].get<std::string>().empty())
                return camera["streamUrl"];
        }
        return {};
    }
};

// What the Main's viewer reports for one address; an empty object while it is not shown.
Json viewerStream(const Json& viewerState, const std::string& url)
{
    const Json& streams = viewerState["streams"];
    // Indexes the const json only after contains has confirmed the key exists.
    return streams.contains(url) ? streams[url] : Json::object();
}

bool hasFrameNumber(const Json& stream)
{
    return stream.contains("frameNumber") && stream["frameNumber"].is_number();
}

struct CurlResult {
    // Stays -1 when curl has not finished within its time limit plus 10 s.
    int exitCode = -1;
    // Response headers as curl wrote them with -D, starting with the status line.
    QByteArray head;
    QByteArray body;
};

// curl inside one host of the rig, for at most maxSeconds.
CurlResult curlFrom(const NetworkNamespaceRig& rig, int host, const QString& url, int maxSeconds)
{
    // The head and body files live in a temporary folder that is removed when this function
    // returns, after both files have been read.
    QTemporaryDir folder;
    QProcess curl;
    QStringList command = rig.execPrefix(host);
    // -N turns off curl's output buffering so a stream is written as it arrives; --max-time cuts
    // an endless stream, and curl then exits with 28.
    command << "curl" << "-sS" << "-N" << "--max-time" << QString::number(maxSeconds) << "-D"
            << folder.filePath("head") << "-o" << folder.filePath("body") << url;
    curl.start(command.takeFirst(), command);
    CurlResult result;
    // Waits 10 s beyond curl's own limit. Past that, the result keeps exitCode -1 and an empty
    // head and body.
    if (!curl.waitForFinished((maxSeconds + 10) * 1000))
        return result;
    result.exitCode = curl.exitCode();
    QFile head(folder.filePath("head"));
    QFile body(folder.filePath("body"));
    if (head.open(QIODevice::ReadOnly))
        result.head = head.readAll();
    if (body.open(QIODevice::ReadOnly))
        result.body = body.readAll();
    return result;
}

QByteArray statusLineOf(const QByteArray& head)
{
    // Everything before the first CRLF. When there is no CRLF, indexOf gives -1 and left(-1)
    // returns the whole array.
    return head.left(head.indexOf("\r\n"));
}

// Python in one host: opens `count` stream requests one after the other, prints each status
// line, then prints "ended" once the server has closed every connection it accepted.
std::unique_ptr<LineProcess> openStreamClients(const NetworkNamespaceRig& rig, int host, const QUrl& url, int count)
{
    // Each connection reads only until the first CRLF, because only the status line is printed; a
    // connection error prints its message after "status" instead. Sockets answered with 200 stay
    // open, and the script then reads from them until each one returns end of file. If 30 s pass
    // with no data on any socket, it prints "timeout" and exits 1.
    auto clients = std::make_unique<LineProcess>();
    QStringList command = rig.execPrefix(host);
    command << "/usr/bin/python3" << "-u" << "-c"
            << QString::fromStdString(
                   "import select, socket, sys\n"
                   "host, port, count = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])\n"
                   "open_sockets = []\n"
                   "for i in range(count):\n"
                   "    s = socket.create_connection((host, port), timeout=10)\n"
                   "    data = b''\n"
                   "    try:\n"
                   "        s.sendall(b'GET /stream.mjpeg HTTP/1.1\\r\\nHost: node\\r\\n\\r\\n')\n"
                   "        while b'\\r\\n' not in data:\n"
                   "            chunk = s.recv(4096)\n"
                   "            if not chunk: break\n"
                   "            data += chunk\n"
                   "    except OSError as error:\n"
                   "        data = str(error).encode()\n"
                   "    print('status ' + data.split(b'\\r\\n')[0].decode())\n"
                   "    if data.startswith(b'HTTP/1.1 200'): open_sockets.append(s)\n"
                   "while open_sockets:\n"
                   "    ready, _, _ = select.select(open_sockets, [], [], 30)\n"
                   "    if not ready: print('timeout'); sys.exit(1)\n"
                   "    for s in ready:\n"
                   "        try: chunk = s.recv(65536)\n"
                   "        except OSError: chunk = b''\n"
                   "        if not chunk: open_sockets.remove(s)\n"
                   "print('ended')\n")
            << url.host() << QString::number(url.port()) << QString::number(count);
    // EXPECT rather than ASSERT, so the process is still returned and a failed start shows up in
    // the caller's own wait.
    EXPECT_TRUE(clients->start(command));
    return clients;
}

TEST(CameraVideoNamespaces, APairedNodeStreamsItsCameraToItsMainOnly)
{
    SKIP_WITHOUT_NAMESPACES();
    PairedStudios studios;
    ASSERT_RIG(studios.rig);
    ASSERT_NO_FATAL_FAILURE(studios.start());
    AppctlProcess& main = *studios.main;
    AppctlProcess& node = *studios.node;
    std::string url;
    ASSERT_TRUE(waitUntil([&]() { return !(url = studios.streamUrlOnMain()).empty(); }, 10000))
        << node.state("camera")["logs"].dump();
    const QString streamUrl = QString::fromStdString(url);
    // The node serves the stream on port 47502 at its own host-1 address.
    EXPECT_EQ(streamUrl, "http://" + studios.rig.address(1) + ":47502/stream.mjpeg");
    // base is the address without the stream path, used for the snapshot and unknown-path
    // requests.
    const QString base = streamUrl.chopped(QStringLiteral("/stream.mjpeg").size());

    {
        SCOPED_TRACE("one viewer for 5 s: numbered pictures at eight a second");
        // Five seconds at eight pictures a second is about 40 pictures; the bounds of 30 to 45
        // allow for connection start-up and timing spread.
        const CurlResult stream = curlFrom(studios.rig, 0, streamUrl, 5);
        EXPECT_EQ(stream.exitCode, 28) << "curl should have been cut by its time limit";
        EXPECT_EQ(statusLineOf(stream.head), "HTTP/1.1 200 OK");
        // CRLF on both sides makes the header match only as a whole line.
        EXPECT_TRUE(stream.head.contains("\r\nContent-Type: multipart/x-mixed-replace; boundary=velmorantframe\r\n"))
            << stream.head.toStdString();
        EXPECT_TRUE(stream.head.contains("\r\nCache-Control: no-cache\r\n")) << stream.head.toStdString();
        // Every part's Content-Length must end exactly at its line break, or the parse fails.
        const MultipartBody parts = parseMultipartBody(stream.body);
        ASSERT_TRUE(parts.ok);
        EXPECT_GE(parts.jpegs.size(), 30);
        EXPECT_LE(parts.jpegs.size(), 45);
        std::optional<int> previous;
        for (const QByteArray& jpeg : parts.jpegs) {
            // Each part must begin with the JPEG start-of-image marker and end with the
            // end-of-image marker.
            EXPECT_TRUE(jpeg.startsWith("\xFF\xD8") && jpeg.endsWith("\xFF\xD9"));
            // The synthetic pattern carries its frame number inside the picture. Reading it back
            // proves each part is a decodable frame, and the numbers must strictly increase.
            const std::optional<int> number = SyntheticFramePattern::readFrameNumber(QImage::fromData(jpeg, "JPEG"));
            ASSERT_TRUE(number.has_value());
            if (previous) {
                EXPECT_GT(*number, *previous);
            }
            previous = number;
        }
    }
    {
        SCOPED_TRACE("snapshot, unknown path, a stranger, an endless head");
        const CurlResult snapshot = curlFrom(studios.rig, 0, base + "/snapshot.jpg", 5);
        EXPECT_EQ(statusLineOf(snapshot.head), "HTTP/1.1 200 OK");
        EXPECT_TRUE(snapshot.head.contains("\r\nContent-Type: image/jpeg\r\n"));
        EXPECT_TRUE(SyntheticFramePattern::readFrameNumber(QImage::fromData(snapshot.body, "JPEG")).has_value());
        EXPECT_EQ(statusLineOf(curlFrom(studios.rig, 0, base + "/foo", 5).head), "HTTP/1.1 404 Not Found");
        // From host 2, the unpaired host, the same stream address is refused with 403.
        EXPECT_EQ(statusLineOf(curlFrom(studios.rig, 2, streamUrl, 5).head), "HTTP/1.1 403 Forbidden");

        LineProcess bigHead;
        QStringList command = studios.rig.execPrefix(0);
        // Sends a request with a 64 KiB padding header, then prints the first response line, or
        // "closed" if the server closes without answering. A send error is ignored so that an
        // answer sent before the close can still be read.
        command << "/usr/bin/python3" << "-u" << "-c"
                << "import socket, sys\n"
                   "s = socket.create_connection((sys.argv[1], 47502), timeout=10)\n"
                   "try: s.sendall(b'GET /stream.mjpeg HTTP/1.1\\r\\nX-Pad: ' + b'a' * 65536 + b'\\r\\n\\r\\n')\n"
                   "except OSError: pass\n"
                   "try: data = s.recv(4096)\n"
                   "except OSError as error: data = str(error).encode()\n"
                   "print((data.split(b'\\r\\n')[0] or b'closed').decode())\n"
                << studios.rig.address(1);
        ASSERT_TRUE(bigHead.start(command));
        // Any first line ends the wait; the check below is on its content.
        ASSERT_GE(bigHead.waitForLine([](const std::string&) { return true; }, 10000), 0) << bigHead.errorOutput().toStdString();
        EXPECT_EQ(bigHead.lines().front(), "HTTP/1.1 431 Request Header Fields Too Large");
    }
    int lastNumberBeforeOff = -1;
    {
        SCOPED_TRACE("the Main's viewer reads the node's numbered pictures");
        // The Main's viewer opens the same address the test just fetched with curl.
        ASSERT_TRUE(main.call("mjpegViewer", "showStream", {{"url", url}}).contains("result"));
        Json seen = waitForState(main, "mjpegViewer", [&](Json s) { return hasFrameNumber(viewerStream(s, url)); });
        ASSERT_TRUE(hasFrameNumber(viewerStream(seen, url))) << seen.dump();
        const int first = viewerStream(seen, url)["frameNumber"];
        // A second, higher frame number shows that the viewer keeps receiving new pictures rather
        // than holding one frame.
        seen = waitForState(main, "mjpegViewer", [&](Json s) {
            return hasFrameNumber(viewerStream(s, url)) && viewerStream(s, url)["frameNumber"].get<int>() > first;
        });
        const Json later = viewerStream(seen, url);
        ASSERT_TRUE(hasFrameNumber(later)) << seen.dump();
        EXPECT_GT(later["frameNumber"].get<int>(), first);
        // Decoded at the width a view asks for by default.
        EXPECT_EQ(later["width"], 320);
        // Kept so that, once the camera is back on, a lower frame number shows the numbering
        // restarted.
        lastNumberBeforeOff = later["frameNumber"];
    }
    {
        SCOPED_TRACE("with the viewer, seven more clients are served and the ninth is refused");
        // Eight clients on top of the viewer: the first seven must get 200 and the eighth, the
        // ninth stream in all, must get 503.
        auto clients = openStreamClients(studios.rig, 0, QUrl(streamUrl), 8);
        const int lastStatus =
            clients->waitForLine([](const std::string& line) { return line.rfind("status HTTP/1.1 503", 0) == 0; }, 10000);
        ASSERT_GE(lastStatus, 0) << clients->errorOutput().toStdString();
        const std::vector<std::string> lines = clients->lines();
        ASSERT_EQ(lastStatus, 7);
        for (int client = 0; client < 7; ++client)
            EXPECT_EQ(lines[client], "status HTTP/1.1 200 OK") << "client " << client + 1;

        SCOPED_TRACE("switching the node's camera off ends every stream");
        // Switching the camera off must close every open stream, so the script prints "ended"
        // within 5 s.
        ASSERT_TRUE(node.call("camera", "setNodeCameraOff", {{"off", true}}).contains("result"));
        EXPECT_GE(clients->waitForLine([](const std::string& line) { return line == "ended"; }, 5000), 0)
            << "a stream outlived the camera";
        // Once its stream is gone, the Main's viewer must report reconnecting.
        const Json lost = waitForState(main, "mjpegViewer", [&](Json s) { return viewerStream(s, url)["reconnecting"] == true; });
        EXPECT_EQ(viewerStream(lost, url)["reconnecting"], true) << lost.dump();
    }
    {
        SCOPED_TRACE("the camera back on: the same view shows the reopened camera's pictures");
        ASSERT_TRUE(node.call("camera", "setNodeCameraOff", {{"off", false}}).contains("result"));
        // A frame number below the last one seen before the switch, with reconnecting false, shows
        // the view is now showing pictures from the reopened camera.
        const Json back = waitForState(
            main, "mjpegViewer",
            [&](Json s) {
                Json stream = viewerStream(s, url);
                return stream["reconnecting"] == false && hasFrameNumber(stream)
                    && stream["frameNumber"].get<int>() < lastNumberBeforeOff;
            },
            10000);
        Json stream = viewerStream(back, url);
        ASSERT_TRUE(hasFrameNumber(stream)) << back.dump();
        EXPECT_LT(stream["frameNumber"].get<int>(), lastNumberBeforeOff) << back.dump();
    }
}

}  // namespace
}  // namespace vlm::test
