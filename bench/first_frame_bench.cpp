// Time from a program's start to its first painted frame on the screen: the studio against a
// bare Qt window, started in turns on a private Xvfb. The frame is seen from outside, as a user
// sees it: the screen's pixels along the window's middle row are read every millisecond until
// any of them differs from the empty screen; the X server does not clear a Qt window on
// mapping, so the first change is the program's first flush. Run it in a loopback-only network
// namespace (scripts/isolated): the studio must not reach the machine's network.
//
//   first_frame_bench [--starts N] [--baseline OTHER_STUDIO] [STUDIO]
//
// STUDIO defaults to this build's bin/velmorant. Each start gets fresh preferences and no
// sound server, and the session bus the bench was given, if any (run it under
// dbus-run-session to have one, as on a desktop). Prints every start, the medians, and the
// ratios against the bare window.

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kLeft = 10;
constexpr int kTop = 10;
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

pid_t spawn(const std::vector<std::string>& arguments, const std::vector<std::string>& environment)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& entry : environment)
        envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = -1;
    const int failure = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return failure == 0 ? child : -1;
}

void stop(pid_t child)
{
    kill(child, SIGTERM);
    for (int wait = 0; wait < 5000; ++wait) {
        if (waitpid(child, nullptr, WNOHANG) == child)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

// The pixels of the window's middle row.
std::vector<std::uint8_t> middleRow(xcb_connection_t* connection, xcb_window_t root)
{
    const auto cookie = xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, root, kLeft, kTop + kHeight / 2, kWidth, 1,
                                      ~0u);
    xcb_get_image_reply_t* reply = xcb_get_image_reply(connection, cookie, nullptr);
    if (reply == nullptr)
        return {};
    const std::uint8_t* data = xcb_get_image_data(reply);
    std::vector<std::uint8_t> row(data, data + xcb_get_image_data_length(reply));
    std::free(reply);
    return row;
}

struct Program {
    std::string name;
    std::vector<std::string> arguments;
    std::vector<double> milliseconds;
};

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

std::string temporaryFolder()
{
    char pattern[] = "/tmp/first-frame-XXXXXX";
    const char* made = mkdtemp(pattern);
    return made ? made : "/tmp";
}

}  // namespace

int main(int argc, char** argv)
{
    int starts = 7;
    std::string baseline;
    std::string studio;
    for (int index = 1; index < argc; ++index) {
        const std::string argument = argv[index];
        if (argument == "--starts" && index + 1 < argc)
            starts = std::max(1, std::atoi(argv[++index]));
        else if (argument == "--baseline" && index + 1 < argc)
            baseline = argv[++index];
        else
            studio = argument;
    }
    if (studio.empty())
        studio = VELMORANT_BUILD_DIR "/bin/velmorant";

    // A black root: the empty screen the first frame is told from.
    const std::string display = ":" + std::to_string(200 + getpid() % 500);
    const pid_t server = spawn({"/usr/bin/Xvfb", display, "-screen", "0", "1600x1000x24", "-nolisten", "tcp", "-br"},
                               {"PATH=/usr/bin:/bin"});
    xcb_connection_t* connection = nullptr;
    for (int attempt = 0; attempt < 500; ++attempt) {
        connection = xcb_connect(display.c_str(), nullptr);
        if (!xcb_connection_has_error(connection))
            break;
        xcb_disconnect(connection);
        connection = nullptr;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (connection == nullptr) {
        std::fprintf(stderr, "first_frame_bench: Xvfb %s did not come up\n", display.c_str());
        stop(server);
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const std::vector<std::uint8_t> empty = middleRow(connection, root);

    std::vector<Program> programs{{"bare Qt window", {VELMORANT_BUILD_DIR "/bench/first_frame_bare_window"}, {}},
                                  {"studio", {studio}, {}}};
    if (!baseline.empty())
        programs.push_back({"baseline studio", {baseline}, {}});

    for (int start = 0; start < starts; ++start) {
        for (Program& program : programs) {
            const std::string home = temporaryFolder();
            std::vector<std::string> environment{
                "DISPLAY=" + display, "HOME=" + home, "XDG_RUNTIME_DIR=" + home, "XDG_CONFIG_HOME=" + home + "/config",
                "VELMORANT_CONFIG_DIR=" + home + "/config", "VELMORANT_AUDIO=null", "PATH=/usr/bin:/bin",
                "QT_QPA_PLATFORM=xcb"};
            // A desktop has a session bus; without one, the first program to ask for it waits for
            // an attempt to start one.
            if (const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS"))
                environment.push_back(std::string("DBUS_SESSION_BUS_ADDRESS=") + bus);
            const Clock::time_point began = Clock::now();
            const pid_t child = spawn(program.arguments, environment);
            double shownAfter = -1;
            while (child > 0 && Clock::now() - began < std::chrono::seconds(20)) {
                if (middleRow(connection, root) != empty) {
                    shownAfter = std::chrono::duration<double, std::milli>(Clock::now() - began).count();
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            if (child > 0)
                stop(child);
            std::system(("rm -rf '" + home + "'").c_str());
            // The window is gone once the screen is empty again.
            for (int wait = 0; wait < 5000 && middleRow(connection, root) != empty; ++wait)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            std::printf("start %d, %s: %.1f ms\n", start + 1, program.name.c_str(), shownAfter);
            if (shownAfter >= 0)
                program.milliseconds.push_back(shownAfter);
        }
    }
    xcb_disconnect(connection);
    stop(server);

    const double bare = median(programs[0].milliseconds);
    std::printf("first painted frame, median of %d starts:\n", starts);
    for (const Program& program : programs)
        std::printf("  %s: %.1f ms (%zu shown), %.2f x the bare window (target <= 1.5 for the studio)\n",
                    program.name.c_str(), median(program.milliseconds), program.milliseconds.size(),
                    bare > 0 ? median(program.milliseconds) / bare : 0.0);
    if (!baseline.empty() && median(programs[1].milliseconds) > 0)
        std::printf("  baseline / this build: %.2f\n", median(programs[2].milliseconds) / median(programs[1].milliseconds));
    return 0;
}
