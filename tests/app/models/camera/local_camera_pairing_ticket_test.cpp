/*
 * Checks LocalCameraPairingTicket's two text forms and ControllerJoinTicket's URI. A ticket with a
 * dotted IPv4 host becomes a 14-character connect code. parse reads that code back in several
 * spellings, but without port, node id or name, and a non-numeric code comes back as no code.
 * toUri writes a pair URI holding only the keys that have a value, with the name percent-encoded.
 * parse reads such URIs back: it trims values, lets a repeated key's later value win, and refuses
 * hosts that are not a single usable IPv4 machine and ports other than the default.
 */
#include "models/camera/controller_join_ticket.h"
#include "models/camera/local_camera_pairing_ticket.h"

#include <gtest/gtest.h>

namespace vlm::app {
namespace {

// The defaults (port 47500, empty node id and name) match what parse gives back from a connect
// code.
LocalCameraPairingTicket ticket(std::string host, std::string code, int port = 47500, std::string nodeId = "",
    std::string name = "")
{
    return LocalCameraPairingTicket{std::move(host), port, std::move(code), std::move(nodeId), std::move(name)};
}

TEST(LocalCameraPairingTicketTest, ConnectCodesMatchTheKnownVectorsAndReadBack)
{
    struct Case {
        const char* host;
        const char* code;
        const char* connectCode;
        const char* codeReadBack;
    };
    const Case cases[] = {
        {"192.168.1.20", "123456", "R2M0-2501-W900", "123456"},
        {"10.0.0.5", "999999", "1800-018F-88ZG", "999999"},
        {"172.16.0.1", "100000", "NG80-0081-GTG0", "100000"},
        {"172.16.0.1", " 100000 ", "NG80-0081-GTG0", "100000"},
        // No code, or one that is not a number, is carried as zeros and read back as no code.
        {"192.168.1.20", "", "R2M0-2500-0000", ""},
        {"192.168.1.20", "abc", "R2M0-2500-0000", ""},
        {"10.0.0.5", "000123", "1800-0180-01XG", "000123"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.connectCode);
        // Port 47501, the id and the name go into the ticket but are not carried by the connect
        // code, so the read-back is compared with a ticket that has defaults for them; a padded
        // code comes back trimmed.
        EXPECT_EQ(ticket(testCase.host, testCase.code, 47501, "id", "name").toConnectCode(), testCase.connectCode);
        const auto back = LocalCameraPairingTicket::parse(testCase.connectCode);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, ticket(testCase.host, testCase.codeReadBack));
    }
}

// Lower case, spaces, dots, underscores, no separators and surrounding whitespace are all
// accepted, and the variants of the last character listed here read as the same ticket.
TEST(LocalCameraPairingTicketTest, ConnectCodesAreReadInEveryAcceptedSpelling)
{
    const auto expected = ticket("192.168.1.20", "123456");
    for (const char* spelling : {"r2m0-2501-w900", "R2M0 2501 W900", "R2M02501W900", "  r2m0.2501.W900\n",
             "R2M0-2501-W90F", "R2M0_2501_W907"}) {
        SCOPED_TRACE(spelling);
        EXPECT_EQ(LocalCameraPairingTicket::parse(spelling), expected);
    }
    EXPECT_EQ(LocalCameraPairingTicket::parse("1800-018F-88ZH"), ticket("10.0.0.5", "999999"));
}

TEST(LocalCameraPairingTicketTest, RefusesBrokenConnectCodesAndHostsThatAreNotOneMachine)
{
    // toConnectCode still writes a 14-character code for these hosts, so the refusal comes from
    // parse alone.
    const std::string refusedHosts[] = {
        ticket("0.0.0.0", "123456").toConnectCode(),
        ticket("255.255.255.255", "123456").toConnectCode(),
        ticket("224.0.0.1", "123456").toConnectCode(),
        ticket("239.255.255.250", "123456").toConnectCode(),
    };
    for (const std::string& code : refusedHosts) {
        SCOPED_TRACE(code);
        ASSERT_EQ(code.size(), 14u);
        EXPECT_FALSE(LocalCameraPairingTicket::parse(code).has_value());
    }
    // Empty or blank text, a code one character short or long, codes containing O, I, L or U,
    // separators alone, and a join URI are all refused.
    for (const char* text : {"", "   ", "R2M0-2501-W90", "R2M0-2501-W9000", "R2M0-2501-W9O0", "R2M0-25I1-W900",
             "R2M0-2501-W9L0", "R2U0-2501-W900", "----", "velmorant://join?h=10.0.0.1&i=m&t=123456"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(LocalCameraPairingTicket::parse(text).has_value());
    }
    // Hosts ending in 255 inside a subnet, and the highest host just below the multicast range,
    // are still accepted.
    EXPECT_TRUE(LocalCameraPairingTicket::parse(ticket("192.168.1.255", "123456").toConnectCode()).has_value());
    EXPECT_TRUE(LocalCameraPairingTicket::parse(ticket("223.255.255.254", "123456").toConnectCode()).has_value());
}

TEST(LocalCameraPairingTicketTest, HostsThatAreNotDottedIpv4HaveNoConnectCode)
{
    // Host names, IPv6, the wrong number of parts, out-of-range, signed or empty parts and leading
    // zeros all give an empty code.
    for (const char* host :
        {"cam.local", "fe80::1", "1.2.3", "1.2.3.4.5", "1.2.3.256", "1.2.-3.4", "", "1..2.3", "010.0.0.1", "1.2.3.+4"}) {
        SCOPED_TRACE(host);
        EXPECT_EQ(ticket(host, "123456").toConnectCode(), "");
    }
}

TEST(LocalCameraPairingTicketTest, WritesUrisWithOnlyTheKeysThatHoldSomething)
{
    struct Case {
        LocalCameraPairingTicket ticket;
        const char* uri;
    };
    // The default port, an empty or blank code and an empty id or name are left out, and the code
    // is trimmed. The name is UTF-8 percent-encoded with spaces as '+' and '~' left as it is.
    const Case cases[] = {
        {ticket("10.77.0.2", "123456", 47500, "ID", "Cam 1"), "velmorant://pair?h=10.77.0.2&c=123456&n=ID&name=Cam+1"},
        {ticket("10.77.0.2", " 123456 ", 47501), "velmorant://pair?h=10.77.0.2&p=47501&c=123456"},
        {ticket("10.77.0.2", "  "), "velmorant://pair?h=10.77.0.2"},
        {ticket("10.77.0.2", "", 47500, "", "ก R&D=#1 100%+~"),
         "velmorant://pair?h=10.77.0.2&name=%E0%B8%81+R%26D%3D%231+100%25%2B~"},
    };
    for (const Case& testCase : cases)
        EXPECT_EQ(testCase.ticket.toUri(), testCase.uri);
}

TEST(LocalCameraPairingTicketTest, UrisWithOddNamesRoundTrip)
{
    for (const char* name : {"Cam 1", "กล้องหน้าเวที", "R&D", "a=b", "#1 camera", "100% + more", "x/y?z", "emoji 🎥",
             "  padded  inside  "}) {
        SCOPED_TRACE(name);
        const auto original = ticket("192.168.1.20", "654321", 47500, "node id/1", name);
        const auto back = LocalCameraPairingTicket::parse(original.toUri());
        ASSERT_TRUE(back.has_value());
        auto expected = original;
        // parse trims the ends of the name, so the padded name comes back without its outer spaces
        // while the inner double spaces stay.
        expected.name = std::string(name) == "  padded  inside  " ? "padded  inside" : name;
        EXPECT_EQ(*back, expected);
    }
}

TEST(LocalCameraPairingTicketTest, ReadsUrisByTheirRules)
{
    struct Case {
        const char* uri;
        std::optional<LocalCameraPairingTicket> ticket;
    };
    // The scheme and path match case-insensitively. '+' and escapes are decoded before trimming, a
    // later repeated key wins, and bare keys count as empty. A code that is not six digits is
    // dropped without failing. A bad port, a missing or unusable host, a broken escape or invalid
    // UTF-8 in the name, a join URI and another scheme all fail.
    const Case cases[] = {
        {"VELMORANT://PAIR?h=10.0.0.1", ticket("10.0.0.1", "")},
        {" velmorant://pair?h=+10.0.0.1+&c=%20123456%20&n=+N+&name=A+B ", ticket("10.0.0.1", "123456", 47500, "N", "A B")},
        {"velmorant://pair?h=10.0.0.1&h=10.0.0.2&c=111111&c=222222", ticket("10.0.0.2", "222222")},
        {"velmorant://pair?c&h=10.0.0.1&n&name", ticket("10.0.0.1", "")},
        // Only the LAN service's port: any other would aim pair requests at another service.
        {"velmorant://pair?h=10.0.0.1&p=47500", ticket("10.0.0.1", "")},
        {"velmorant://pair?h=10.0.0.1&p", ticket("10.0.0.1", "")},
        {"velmorant://pair?h=10.0.0.1&p=53", std::nullopt},
        {"velmorant://pair?h=10.0.0.1&p=0", std::nullopt},
        {"velmorant://pair?h=10.0.0.1&p=-5", std::nullopt},
        {"velmorant://pair?h=10.0.0.1&p=abc", std::nullopt},
        {"velmorant://pair?h=10.0.0.1&p=47501", std::nullopt},
        {"velmorant://pair?h=10.0.0.1&p=112036", std::nullopt},
        {"velmorant://pair?h=10.0.0.1&p=99999999999999999999", std::nullopt},
        {"velmorant://pair?h=10.0.0.1&c=12345", ticket("10.0.0.1", "")},
        {"velmorant://pair?h=10.0.0.1&c=1234567", ticket("10.0.0.1", "")},
        {"velmorant://pair?h=10.0.0.1&c=12a456", ticket("10.0.0.1", "")},
        {"velmorant://pair?h=192.168.1.255&c=123456", ticket("192.168.1.255", "123456")},
        {"velmorant://pair", std::nullopt},
        {"velmorant://pair?c=123456", std::nullopt},
        {"velmorant://pair?h=cam.local", std::nullopt},
        {"velmorant://pair?h=0.0.0.0", std::nullopt},
        {"velmorant://pair?h=255.255.255.255", std::nullopt},
        {"velmorant://pair?h=224.0.0.251", std::nullopt},
        {"velmorant://pair?h=239.255.255.250", std::nullopt},
        {"velmorant://pair?h=240.0.0.1", std::nullopt},
        {"velmorant://pair?h=0.1.2.3", std::nullopt},
        {"velmorant://pair?h=10.0.0.256", std::nullopt},
        {"velmorant://pair?h=10.0.0.01", std::nullopt},
        {"velmorant://pair?h=10.0.0.1&name=%zz", std::nullopt},
        {"velmorant://pair?h=10.0.0.1&name=%C3%28", std::nullopt},
        {"velmorant://pair?h=10.0.0.1&name=%E0%B8", std::nullopt},
        {"velmorant://join?h=10.0.0.1&i=main&t=123456", std::nullopt},
        {"other://pair?h=10.0.0.1", std::nullopt},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.uri);
        EXPECT_EQ(LocalCameraPairingTicket::parse(testCase.uri), testCase.ticket);
    }
}

TEST(ControllerJoinTicketTest, WritesTheJoinUriWithIdAndTokenAlwaysPresent)
{
    struct Case {
        ControllerJoinTicket ticket;
        const char* uri;
    };
    // An empty id is still written as a bare i key, an empty name is left out, and p appears only
    // when the port is not 47500.
    const Case cases[] = {
        {{"10.77.0.1", 47500, "main-id", "Studio Main", "123456"},
         "velmorant://join?h=10.77.0.1&i=main-id&name=Studio+Main&t=123456"},
        {{"10.77.0.1", 47500, "", "", "654321"}, "velmorant://join?h=10.77.0.1&i&t=654321"},
        {{"10.77.0.1", 47501, "m", "ห้อง & โต๊ะ", "1"},
         "velmorant://join?h=10.77.0.1&p=47501&i=m&name=%E0%B8%AB%E0%B9%89%E0%B8%AD%E0%B8%87+%26+"
         "%E0%B9%82%E0%B8%95%E0%B9%8A%E0%B8%B0&t=1"},
    };
    for (const Case& testCase : cases)
        EXPECT_EQ(testCase.ticket.toUri(), testCase.uri);
}

}  // namespace
}  // namespace vlm::app
