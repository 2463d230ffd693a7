#include "broadcast/publish/publish_target.h"
#include "broadcast/publish/publish_url.h"
#include "broadcast/publish/server_host_port.h"

#include <gtest/gtest.h>

namespace vlm {
namespace {

struct PublishCase {
    const char* serverUrl;
    int port;
    const char* streamKey;
    const char* publishUrl;
};

TEST(PublishUrl, JoinsPortAndKeyIntoTheServerUrl)
{
    const PublishCase cases[] = {
        {"rtmp://h/live", 1936, "k", "rtmp://h:1936/live/k"},
        {"rtmp://h/live", 1935, "k", "rtmp://h/live/k"},
        {"rtmp://h/live", 0, "k", "rtmp://h/live/k"},
        {"rtmp://h:2000/live", 1936, "k", "rtmp://h:2000/live/k"},
        {"rtmp://h", 1936, "k", "rtmp://h:1936/k"},
        {"rtmp://h/live/", 0, "k", "rtmp://h/live/k"},
        {"rtmp://h/live", 0, "", "rtmp://h/live"},
        {"rtmp://h/live/", 1936, "", "rtmp://h:1936/live/"},
        {"h/live", 1936, "k", "h:1936/live/k"},
        {"", 1936, "k", ":1936/k"},
        {"", 0, "k", "/k"},
        // The key goes in unchanged, whatever it holds.
        {"rtmp://h/app", 0, "a/b?c=d", "rtmp://h/app/a/b?c=d"},
        // A password may hold ":"; only the host's own port counts.
        {"rtmp://user:pw@h/live", 1936, "k", "rtmp://user:pw@h:1936/live/k"},
        {"rtmp://user:pw@h:2000/live", 1936, "k", "rtmp://user:pw@h:2000/live/k"},
        {"rtmp://[::1]/live", 1936, "k", "rtmp://[::1]:1936/live/k"},
        {"rtmp://[::1]:2000/live", 1936, "k", "rtmp://[::1]:2000/live/k"},
        {"rtmp://h:abc/live", 1936, "k", "rtmp://h:abc/live/k"},
    };
    for (const PublishCase& item : cases) {
        EXPECT_EQ(buildPublishUrl(item.serverUrl, item.port, item.streamKey), item.publishUrl)
            << item.serverUrl << " port " << item.port << " key " << item.streamKey;
    }
}

TEST(PublishUrl, AcceptsOnlyRtmpServersWithAHost)
{
    const std::pair<const char*, bool> cases[] = {
        {"rtmp://a.example/live", true},
        {"rtmps://a.example:443/live", true},
        {"rtmp://[::1]/live", true},
        {"rtmp://u:p@h/live", true},
        {"/home/user/.config/autostart/x", false},
        {"file:/tmp/x", false},
        {"file:///tmp/x", false},
        {"srt://h:9000", false},
        {"http://h/live", false},
        {"rtmp:///live", false},
        {"rtmp://", false},
        {"rtmp://h/li ve", false},
        {"rtmp://h/live\n", false},
        {"", false},
    };
    for (const auto& [url, isSupported] : cases)
        EXPECT_EQ(isSupportedServerUrl(url), isSupported) << url;
}

struct HostPortCase {
    const char* serverUrl;
    const char* host;
    int port;
};

TEST(ServerHostPort, ReadsTheAuthorityForTheProbe)
{
    const HostPortCase cases[] = {
        {"rtmp://live.example/app", "live.example", 1935},
        {"rtmp://live.example", "live.example", 1935},
        {"rtmp://live.example:1936/app", "live.example", 1936},
        {"rtmps://live.example/app", "live.example", 443},
        {"rtmps://live.example:8443/app", "live.example", 8443},
        {"rtmp://live.example:abc/app", "live.example", 1935},
        {"rtmp://live.example:0/app", "live.example", 1935},
        {"rtmp://live.example:-5/app", "live.example", 1935},
        {"rtmp://live.example:/app", "live.example", 1935},
        {"rtmp://live.example:12ab/app", "live.example", 12},
        {"rtmp://[::1]:1936/app", "::1", 1936},
        {"rtmp://[::1]/app", "::1", 1935},
        {"rtmp://[2001:db8::7]/app", "2001:db8::7", 1935},
        {"rtmp://user:secret@live.example:1940/app", "live.example", 1940},
        {"rtmp://user:secret@live.example/app", "live.example", 1935},
        {"rtmp://user@live.example/app", "live.example", 1935},
        {"live.example:2000/app", "live.example", 2000},
        {"", "", 1935},
    };
    for (const HostPortCase& item : cases) {
        const ServerHostPort result = parseServerHostPort(item.serverUrl);
        EXPECT_EQ(result.host, item.host) << item.serverUrl;
        EXPECT_EQ(result.port, item.port) << item.serverUrl;
    }
}

TEST(ServerHostPort, ProbeOfTheServerUrlFollowsThePortSetting)
{
    const ServerHostPort probe = parseServerHostPort(buildServerUrl("rtmp://u:pw@[::1]/live", 1940));
    EXPECT_EQ(probe.host, "::1");
    EXPECT_EQ(probe.port, 1940);
}

struct TargetCase {
    const char* serverUrl;
    int port;
    const char* streamKey;
    const char* trimmedServerUrl;
    const char* trimmedKey;
    const char* publishUrl;
    const char* probeHost;
    int probePort;
};

TEST(PublishTarget, OneReadGivesThePublishUrlAndTheProbeFromTheSameSettings)
{
    const TargetCase cases[] = {
        {"  rtmp://u:pw@[::1]/live \t", 1940, " k\n", "rtmp://u:pw@[::1]/live", "k", "rtmp://u:pw@[::1]:1940/live/k",
         "::1", 1940},
        {"rtmps://h/app", 0, "key", "rtmps://h/app", "key", "rtmps://h/app/key", "h", 443},
        {"rtmps://h/app", 1935, "key", "rtmps://h/app", "key", "rtmps://h/app/key", "h", 443},
        {"rtmp://h:2000/live/", 1936, "", "rtmp://h:2000/live/", "", "rtmp://h:2000/live/", "h", 2000},
    };
    for (const TargetCase& item : cases) {
        const std::optional<PublishTarget> target = readPublishTarget(item.serverUrl, item.port, item.streamKey);
        ASSERT_TRUE(target) << item.serverUrl;
        EXPECT_EQ(target->serverUrl, item.trimmedServerUrl);
        EXPECT_EQ(target->streamKey, item.trimmedKey);
        EXPECT_EQ(target->port, item.port);
        EXPECT_EQ(target->publishUrl, item.publishUrl);
        EXPECT_EQ(target->probe.host, item.probeHost) << item.serverUrl;
        EXPECT_EQ(target->probe.port, item.probePort) << item.serverUrl;
    }
}

TEST(PublishTarget, RefusesWhatTheEncoderMustNotPublishTo)
{
    for (const char* url : {"http://h/live", "file:///tmp/x", "rtmp:///live", "", " \t ", "rtmp://h/li ve"})
        EXPECT_FALSE(readPublishTarget(url, 1935, "k")) << url;
}

}  // namespace
}  // namespace vlm
