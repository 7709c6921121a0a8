#pragma once
// Helpers of the app tests that run the real program on a virtual X display:
// child processes, the display server on a free display, synthetic keys and
// clicks (X libraries loaded at run time, no X headers needed), screenshots.
#include <gtest/gtest.h>

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace apptest {

namespace fs = std::filesystem;

void Sleep(double seconds);

// The built program and the source tree, as CTest tells them, and the tools
// a test needs (absolute paths): an empty text when all are there, else why
// the test is skipped.
std::string FindProgram(fs::path& program, fs::path& repo, const std::vector<std::string>& tools = {});

// A child process that is ended when the test ends; `closeFd` is closed in
// the child. The child's own settings replace inherited ones of the same name.
class Child {
public:
    // `output`: a file that takes the child's standard output and errors.
    bool Start(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv, int closeFd = -1,
               const std::string& output = "");
    bool Running();
    // Ends it at once, as the system does (no chance to save or tidy up).
    void Kill();
    // Sends `sig` and waits up to `seconds` for the end: its exit status,
    // or -1 when it did not end (it is then killed).
    int SignalAndWait(int sig, double seconds);
    // Waits up to `seconds` for it to end by itself: its exit status or -1.
    int Wait(double seconds);
    pid_t pid() const { return _pid; }
    ~Child();

private:
    pid_t _pid = -1;
};

// The few X calls the tests need.
struct X {
    void* x11 = nullptr;
    void* xtst = nullptr;
    void* (*OpenDisplay)(const char*) = nullptr;
    int (*CloseDisplay)(void*) = nullptr;
    unsigned long (*StringToKeysym)(const char*) = nullptr;
    unsigned char (*KeysymToKeycode)(void*, unsigned long) = nullptr;
    int (*Sync)(void*, int) = nullptr;
    int (*FakeKey)(void*, unsigned, int, unsigned long) = nullptr;
    int (*FakeButton)(void*, unsigned, int, unsigned long) = nullptr;
    int (*FakeMotion)(void*, int, int, int, unsigned long) = nullptr;
    void* display = nullptr;

    bool Load();
    ~X();
    void Key(const char* name);
    void MoveTo(int x, int y);
    // A left-button press and release at (x, y), as a player's tap.
    void Click(int x, int y);
};

// A screenshot read from a binary PPM.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    bool Read(const fs::path& ppm);
    // Pixels close to the colour inside the rectangle.
    int Count(int x0, int y0, int x1, int y1, int r, int g, int b, int tolerance = 40) const;
};

// Starts the display server on a display it finds free itself (it writes the
// number to a pipe), so tests running side by side never collide; "" on failure.
std::string StartDisplay(Child& server, const std::string& screen);

// A scratch folder removed at the end unless the test failed (its screens
// then stay for a look). Made before the program starts, so it goes after
// the program ends: the program still writes its settings then.
struct ScratchFolder {
    fs::path path;
    explicit ScratchFolder(fs::path p);
    ~ScratchFolder();
};

}  // namespace apptest
