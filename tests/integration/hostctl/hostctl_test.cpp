/*
 * Runs the velmorant-hostctl binary as a child process, writes JSON-lines calls to its stdin and
 * checks the replies it prints on stdout. runHostctl feeds the whole input at once and closes
 * stdin. It then waits for the exit and keeps each non-event output line as parsed JSON. The tests
 * check three things: unknown methods, malformed lines and bad waits each get one line back, in
 * call order; waits print nothing; and the run still exits with zero.
 */
#include <QProcess>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace vlm {
namespace {

using Json = nlohmann::json;

// Replies and input errors, in the order printed; events are left out.
struct HostctlRun {
    // -1 stays when the child did not finish within 20 s, and -2 marks an abnormal exit such as a
    // crash, so neither can pass for a real exit code.
    int exitCode = -1;
    std::vector<Json> lines;
};

HostctlRun runHostctl(const std::string& input)
{
    QProcess process;
    auto environment = QProcessEnvironment::systemEnvironment();
    // Only the child's HOME changes, to /tmp; the rest of the system environment passes through.
    environment.insert(QStringLiteral("HOME"), QStringLiteral("/tmp"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(VELMORANT_BIN_DIR "/velmorant-hostctl"), {QStringLiteral("--audio"), QStringLiteral("null")});
    process.write(input.c_str());
    // Closing stdin marks the end of the calls, after which the tests expect the driver to exit on
    // its own.
    process.closeWriteChannel();
    HostctlRun run;
    if (!process.waitForFinished(20000))
        return run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    for (const auto& line : process.readAllStandardOutput().split('\n')) {
        if (line.isEmpty())
            continue;
        // The hosts' own events (levels, pad states) are not what these checks are about.
        auto parsed = Json::parse(line.toStdString());
        if (!parsed.contains("event"))
            run.lines.push_back(std::move(parsed));
    }
    return run;
}

TEST(Hostctl, UnknownMethodIsAnsweredNotImplementedAndTheRunEndsWithZero)
{
    const auto run = runHostctl(R"({"channel":"audio","method":"nope","args":{}})" "\n");
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.lines.size(), 1u);
    const auto& reply = run.lines[0];
    EXPECT_EQ(reply["reply"], 1);
    EXPECT_EQ(reply["channel"], "audio");
    EXPECT_EQ(reply["method"], "nope");
    EXPECT_EQ(reply["notImplemented"], true);
    EXPECT_TRUE(reply["t"].is_number_integer());
}

TEST(Hostctl, BadLinesAreReportedAndTheRunGoesOn)
{
    // Of the six lines, the first four are bad and each gets an error line: not JSON, an unknown
    // channel, a malformed "$f64" value, and a non-object. The wait prints nothing, so five lines
    // remain, the last being the reply to "later".
    const auto run = runHostctl("not json\n"
                                R"({"channel":"teleport","method":"x"})" "\n"
                                R"({"channel":"recording","method":"x","args":{"a":{"$f64":"bogus"}}})" "\n"
                                "[1,2]\n"
                                R"({"wait":50})" "\n"
                                R"({"channel":"broadcast","method":"later"})" "\n");
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.lines.size(), 5u);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(run.lines[i].contains("error")) << run.lines[i].dump();
    EXPECT_EQ(run.lines[4]["method"], "later");
    EXPECT_EQ(run.lines[4]["reply"], 1);
    // The 50 ms wait runs before "later", so that reply's t must be at least 50.
    EXPECT_GE(run.lines[4]["t"].get<int>(), 50);
}

TEST(Hostctl, BadWaitsAndDeepArgumentsAreReportedAndTheRunGoesOn)
{
    // 20000 nested arrays, used once as an argument value and once as a whole line.
    const std::string deep = std::string(20000, '[') + std::string(20000, ']');
    const auto run = runHostctl(R"({"wait":-5})" "\n"
                                R"({"wait":1e12})" "\n"
                                R"({"wait":"x"})" "\n"
                                R"({"wait":null})" "\n"
                                R"({"wait":2.5e9})" "\n"
                                R"({"channel":"audio","method":"seek","args":{"position":)" + deep + "}}\n"
                                + deep + "\n"
                                R"({"wait":20})" "\n"
                                R"({"channel":"audio","method":"later"})" "\n");
    ASSERT_EQ(run.exitCode, 0) << "the driver hung or crashed";
    ASSERT_EQ(run.lines.size(), 8u);
    // Seven errors: five bad waits (-5, 1e12, a string, null, 2.5e9) and the two deep lines; the
    // wait of 20 gives no line, so "later" is the eighth.
    for (int i = 0; i < 7; ++i)
        EXPECT_TRUE(run.lines[i].contains("error")) << run.lines[i].dump();
    EXPECT_EQ(run.lines[7]["method"], "later");
    EXPECT_EQ(run.lines[7]["reply"], 1);
}

TEST(Hostctl, RepliesComeInCallOrder)
{
    std::string input;
    for (const char* channel : {"audio", "recording", "broadcast", "audio"})
        input += std::string(R"({"channel":")") + channel + R"(","method":"m"})" "\n";
    const auto run = runHostctl(input);
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.lines.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(run.lines[i]["reply"], i + 1);
    EXPECT_EQ(run.lines[2]["channel"], "broadcast");
}

}  // namespace
}  // namespace vlm
