/*
 * Starts and ends child processes, finds a free virtual display, sends synthetic input and
 * examines screenshots for tests that run the real program. StartDisplay launches the server
 * through Child and returns a display name, which the test passes on in the environment of the
 * next Child. Child keeps its state in one pid: a positive value means there is a process to
 * signal or wait for, and Wait and Kill reset it to -1 once the process is collected. X needs a
 * successful Load and an open display before it can send input.
 */
#include "app_fixture.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

extern char** environ;

namespace apptest {

void Sleep(double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); }

std::string FindProgram(fs::path& program, fs::path& repo, const std::vector<std::string>& tools) {
    const char* bin = std::getenv("KAVRIN_BINARY_DIR");
    const char* src = std::getenv("KAVRIN_SOURCE_DIR");
    if (!bin || !src) return "KAVRIN_BINARY_DIR and KAVRIN_SOURCE_DIR are set by CTest";
    program = fs::path(bin) / "src/app/kavrin";
    repo = src;
    if (!fs::exists(program)) return "the program is not built: " + program.string();
    for (const std::string& tool : tools)
        if (!fs::exists(tool)) return "needs " + tool;
    return {};
}

bool Child::Start(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv, int closeFd,
                  const std::string& output) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // getenv takes the first match, so an inherited DISPLAY or HOME would win.
    std::vector<std::string> env;
    // Compares up to and including the '=', so that only whole names match: an extra "HOME=/x"
    // drops an inherited "HOME=/root" but keeps "HOMEDIR=/y", which differs at the fifth
    // character.
    auto overridden = [&](const std::string& entry) {
        for (auto& e : extraEnv)
            if (entry.compare(0, e.find('=') + 1, e, 0, e.find('=') + 1) == 0) return true;
        return false;
    };
    for (char** e = environ; *e; ++e)
        if (!overridden(*e)) env.emplace_back(*e);
    for (auto& e : extraEnv) env.push_back(e);
    // Collected only once env is complete, since a later push_back could move the strings and
    // leave these pointers dangling.
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (closeFd >= 0) posix_spawn_file_actions_addclose(&actions, closeFd);
    if (!output.empty()) {
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Must follow the open: descriptor 2 becomes a copy of the new descriptor 1, so both
        // streams share one file offset and don't overwrite each other.
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    }
    bool ok = posix_spawn(&_pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    return ok;
}

// The call that finds the child ended also consumes its exit status; use Wait where that status
// matters.
bool Child::Running() { return _pid > 0 && waitpid(_pid, nullptr, WNOHANG) == 0; }

void Child::Kill() {
    if (_pid <= 0) return;
    kill(_pid, SIGKILL);
    waitpid(_pid, nullptr, 0);
    _pid = -1;
}

int Child::Wait(double seconds) {
    if (_pid <= 0) return -1;
    for (double t = 0; t <= seconds; t += 0.05) {
        int status = 0;
        if (waitpid(_pid, &status, WNOHANG) == _pid) {
            _pid = -1;
            // A death by signal is reported as 128 plus its number, so SIGKILL (9) gives 137 and
            // can't be mistaken for a clean exit.
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        Sleep(0.05);
    }
    // On a timeout _pid is kept, so the child can still be killed or waited for.
    return -1;
}

int Child::SignalAndWait(int sig, double seconds) {
    if (_pid <= 0) return -1;
    kill(_pid, sig);
    const int status = Wait(seconds);
    if (status < 0) Kill();
    return status;
}

Child::~Child() {
    if (_pid <= 0) return;
    kill(_pid, SIGTERM);
    for (int i = 0; i < 50 && waitpid(_pid, nullptr, WNOHANG) == 0; ++i) Sleep(0.1);
    // Zero means still running after about five seconds. If the loop already collected the child,
    // this returns -1 and nothing more is signalled.
    if (waitpid(_pid, nullptr, WNOHANG) == 0) {
        kill(_pid, SIGKILL);
        waitpid(_pid, nullptr, 0);
    }
}

bool X::Load() {
    x11 = dlopen("libX11.so.6", RTLD_NOW);
    xtst = dlopen("libXtst.so.6", RTLD_NOW);
    if (!x11 || !xtst) return false;
    OpenDisplay = reinterpret_cast<decltype(OpenDisplay)>(dlsym(x11, "XOpenDisplay"));
    CloseDisplay = reinterpret_cast<decltype(CloseDisplay)>(dlsym(x11, "XCloseDisplay"));
    StringToKeysym = reinterpret_cast<decltype(StringToKeysym)>(dlsym(x11, "XStringToKeysym"));
    KeysymToKeycode = reinterpret_cast<decltype(KeysymToKeycode)>(dlsym(x11, "XKeysymToKeycode"));
    Sync = reinterpret_cast<decltype(Sync)>(dlsym(x11, "XSync"));
    FakeKey = reinterpret_cast<decltype(FakeKey)>(dlsym(xtst, "XTestFakeKeyEvent"));
    FakeButton = reinterpret_cast<decltype(FakeButton)>(dlsym(xtst, "XTestFakeButtonEvent"));
    FakeMotion = reinterpret_cast<decltype(FakeMotion)>(dlsym(xtst, "XTestFakeMotionEvent"));
    return OpenDisplay && CloseDisplay && StringToKeysym && KeysymToKeycode && Sync && FakeKey && FakeButton &&
           FakeMotion;
}

X::~X() {
    if (display) CloseDisplay(display);
}

void X::Key(const char* name) {
    unsigned code = KeysymToKeycode(display, StringToKeysym(name));
    FakeKey(display, code, 1, 0);
    // XSync flushes the press to the server before the pause; otherwise it could sit in Xlib's
    // buffer and arrive together with the release.
    Sync(display, 0);
    Sleep(0.08);
    FakeKey(display, code, 0, 0);
    Sync(display, 0);
    Sleep(0.25);
}

void X::MoveTo(int x, int y) {
    FakeMotion(display, -1, x, y, 0);
    Sync(display, 0);
    Sleep(0.15);
}

void X::Click(int x, int y) {
    // A fake button event carries no position and acts where the pointer is, so the move comes
    // first.
    MoveTo(x, y);
    FakeButton(display, 1, 1, 0);
    Sync(display, 0);
    Sleep(0.1);
    FakeButton(display, 1, 0, 0);
    Sync(display, 0);
    Sleep(0.25);
}

bool Picture::Read(const fs::path& ppm) {
    std::ifstream in(ppm, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    in >> magic >> width >> height >> maxValue;
    // Skips the single whitespace byte after the maximum value; left in, it would shift every
    // colour channel by one.
    in.get();
    if (magic != "P6" || maxValue != 255 || width <= 0 || height <= 0) return false;
    rgb.resize(static_cast<size_t>(width) * height * 3);
    in.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
    return static_cast<bool>(in);
}

int Picture::Count(int x0, int y0, int x1, int y1, int r, int g, int b, int tolerance) const {
    int n = 0;
    for (int y = std::max(y0, 0); y < y1 && y < height; ++y)
        for (int x = std::max(x0, 0); x < x1 && x < width; ++x) {
            const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
            // The three channel differences are summed: with a tolerance of 40, 13 off in each
            // channel (39) counts, while 14, 13 and 13 (40) does not.
            if (std::abs(p[0] - r) + std::abs(p[1] - g) + std::abs(p[2] - b) < tolerance) ++n;
        }
    return n;
}

std::string StartDisplay(Child& server, const std::string& screen) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return {};
    int writeEnd = fcntl(fds[1], F_DUPFD, 3);  // without close-on-exec: the server inherits it
    close(fds[1]);
    bool started = writeEnd >= 0 && server.Start({"/usr/bin/Xvfb", "-displayfd", std::to_string(writeEnd), "-screen", "0",
                                                  screen, "-nolisten", "tcp"},
                                                 {}, fds[0]);
    // With the parent's copy closed, a server that dies gives end of file on the pipe, and the
    // loop below stops without waiting for its timeout.
    if (writeEnd >= 0) close(writeEnd);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    // Reads byte by byte up to the newline, waiting at most ten seconds for each: "99\n" becomes
    // ":99".
    while (started && poll(&p, 1, 10000) > 0) {
        char c = 0;
        if (read(fds[0], &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    close(fds[0]);
    return number.empty() ? std::string() : ":" + number;
}

ScratchFolder::ScratchFolder(fs::path p) : path(std::move(p)) {
    // Clears what an earlier run left under the same name.
    fs::remove_all(path);
    fs::create_directories(path);
}

ScratchFolder::~ScratchFolder() {
    if (!::testing::Test::HasFailure()) fs::remove_all(path);
}

}  // namespace apptest
