// The real program on a virtual X display: it opens straight on the sample
// adventure, the keyboard presses play and types a code, and the screen
// then shows that code's result card. Skipped (with the reason) when the
// program is not built or the display tools are missing.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

void Sleep(double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); }

// A child process that is ended when the test ends.
class Child {
public:
    bool Start(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv) {
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        std::vector<std::string> env;
        // The child's own settings replace inherited ones of the same name
        // (getenv takes the first match, so a CI display would win otherwise).
        auto overridden = [&](const std::string& entry) {
            for (auto& e : extraEnv)
                if (entry.compare(0, e.find('=') + 1, e, 0, e.find('=') + 1) == 0) return true;
            return false;
        };
        for (char** e = environ; *e; ++e)
            if (!overridden(*e)) env.emplace_back(*e);
        for (auto& e : extraEnv) env.push_back(e);
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        return posix_spawn(&_pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) == 0;
    }
    bool Running() { return _pid > 0 && waitpid(_pid, nullptr, WNOHANG) == 0; }
    ~Child() {
        if (_pid <= 0) return;
        kill(_pid, SIGTERM);
        for (int i = 0; i < 50 && waitpid(_pid, nullptr, WNOHANG) == 0; ++i) Sleep(0.1);
        if (waitpid(_pid, nullptr, WNOHANG) == 0) {
            kill(_pid, SIGKILL);
            waitpid(_pid, nullptr, 0);
        }
    }
private:
    pid_t _pid = -1;
};

// The few X calls the test needs, loaded at run time (no X headers needed).
struct X {
    void* x11 = nullptr;
    void* xtst = nullptr;
    void* (*OpenDisplay)(const char*) = nullptr;
    int (*CloseDisplay)(void*) = nullptr;
    unsigned long (*StringToKeysym)(const char*) = nullptr;
    unsigned char (*KeysymToKeycode)(void*, unsigned long) = nullptr;
    int (*Sync)(void*, int) = nullptr;
    int (*FakeKey)(void*, unsigned, int, unsigned long) = nullptr;
    int (*FakeMotion)(void*, int, int, int, unsigned long) = nullptr;

    bool Load() {
        x11 = dlopen("libX11.so.6", RTLD_NOW);
        xtst = dlopen("libXtst.so.6", RTLD_NOW);
        if (!x11 || !xtst) return false;
        OpenDisplay = reinterpret_cast<decltype(OpenDisplay)>(dlsym(x11, "XOpenDisplay"));
        CloseDisplay = reinterpret_cast<decltype(CloseDisplay)>(dlsym(x11, "XCloseDisplay"));
        StringToKeysym = reinterpret_cast<decltype(StringToKeysym)>(dlsym(x11, "XStringToKeysym"));
        KeysymToKeycode = reinterpret_cast<decltype(KeysymToKeycode)>(dlsym(x11, "XKeysymToKeycode"));
        Sync = reinterpret_cast<decltype(Sync)>(dlsym(x11, "XSync"));
        FakeKey = reinterpret_cast<decltype(FakeKey)>(dlsym(xtst, "XTestFakeKeyEvent"));
        FakeMotion = reinterpret_cast<decltype(FakeMotion)>(dlsym(xtst, "XTestFakeMotionEvent"));
        return OpenDisplay && CloseDisplay && StringToKeysym && KeysymToKeycode && Sync && FakeKey && FakeMotion;
    }
    void Key(void* d, const char* name) {
        unsigned code = KeysymToKeycode(d, StringToKeysym(name));
        FakeKey(d, code, 1, 0);
        Sync(d, 0);
        Sleep(0.08);
        FakeKey(d, code, 0, 0);
        Sync(d, 0);
        Sleep(0.25);
    }
};

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    bool Read(const fs::path& ppm) {
        std::ifstream in(ppm, std::ios::binary);
        std::string magic;
        int maxValue = 0;
        in >> magic >> width >> height >> maxValue;
        in.get();
        if (magic != "P6" || maxValue != 255 || width <= 0 || height <= 0) return false;
        rgb.resize(static_cast<size_t>(width) * height * 3);
        in.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
        return static_cast<bool>(in);
    }
    // Pixels close to `color` inside the rectangle.
    int Count(int x0, int y0, int x1, int y1, int r, int g, int b, int tolerance = 40) const {
        int n = 0;
        for (int y = y0; y < y1 && y < height; ++y)
            for (int x = x0; x < x1 && x < width; ++x) {
                const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
                if (std::abs(p[0] - r) + std::abs(p[1] - g) + std::abs(p[2] - b) < tolerance) ++n;
            }
        return n;
    }
};

bool Snapshot(const std::string& display, const fs::path& ppm, const fs::path& png) {
    const std::string base = "/usr/bin/import -display " + display + " -window root -depth 8 ";
    return std::system((base + "ppm:" + ppm.string() + " 2>/dev/null").c_str()) == 0 &&
           std::system((base + png.string() + " 2>/dev/null").c_str()) == 0;
}

TEST(AppScreen, TheKeyboardPlaysAndTypesACodeThatShowsItsCard) {
    const char* bin = std::getenv("KAVRIN_BINARY_DIR");
    const char* src = std::getenv("KAVRIN_SOURCE_DIR");
    if (!bin || !src) GTEST_SKIP() << "KAVRIN_BINARY_DIR and KAVRIN_SOURCE_DIR are set by CTest";
    const fs::path program = fs::path(bin) / "src/app/kavrin";
    if (!fs::exists(program)) GTEST_SKIP() << "the program is not built: " << program;
    if (!fs::exists("/usr/bin/Xvfb") || !fs::exists("/usr/bin/import"))
        GTEST_SKIP() << "needs Xvfb and ImageMagick's import";
    X x;
    if (!x.Load()) GTEST_SKIP() << "needs libX11 and libXtst to send keys";

    // A display number of our own: start from one derived from the process and
    // pass over those another server (CI's, a parallel test's) holds.
    int n = 70 + static_cast<int>(getpid() % 200);
    for (int tries = 0; tries < 200 && fs::exists("/tmp/.X" + std::to_string(n) + "-lock"); ++tries) n = 70 + (n - 70 + 1) % 400;
    const std::string display = ":" + std::to_string(n);
    if (fs::exists("/tmp/.X" + std::to_string(n) + "-lock")) GTEST_SKIP() << "no free display number";
    const fs::path work = fs::temp_directory_path() / ("kavrin-app-" + std::to_string(getpid()));
    fs::create_directories(work / "data");

    Child xvfb;
    ASSERT_TRUE(xvfb.Start({"/usr/bin/Xvfb", display, "-screen", "0", "450x800x24", "-nolisten", "tcp"}, {}));
    void* d = nullptr;
    for (int i = 0; i < 100 && !d; ++i) {
        Sleep(0.1);
        d = x.OpenDisplay(display.c_str());
    }
    ASSERT_NE(d, nullptr) << "the virtual display did not start";

    const fs::path repo = src;
    Child app;
    ASSERT_TRUE(app.Start({program.string(), "--content", (repo / "assets/content").string(), "--resources",
                           (repo / "assets/resources").string(), "--scene", "Adventure", "--adventure", "Bruvane", "--mute", "--size",
                           "450x800", "--data", (work / "data").string()},
                          {"DISPLAY=" + display, "LP_NUM_THREADS=1"}));
    // Waits (up to `seconds`) for the screen to show something; false on time-out.
    auto waitFor = [&](Picture& pic, const char* name, double seconds, const std::function<bool(const Picture&)>& ok) {
        for (double t = 0; t < seconds; t += 0.5) {
            if (Snapshot(display, work / (std::string(name) + ".ppm"), work / (std::string(name) + ".png")) &&
                pic.Read(work / (std::string(name) + ".ppm")) && ok(pic))
                return true;
            Sleep(0.5);
        }
        return false;
    };
    // The countdown's cream digits across the top: the game screen is up.
    auto countdownShown = [](const Picture& p) { return p.Count(30, 95, 420, 230, 250, 237, 214) > 1500; };
    // The card's number "1111" in the amber accent where the countdown was.
    auto cardShown = [](const Picture& p) { return p.Count(90, 95, 360, 190, 245, 178, 82) > 600; };

    Picture before, after;
    ASSERT_TRUE(waitFor(before, "before", 30, countdownShown)) << "no game screen: " << (work / "before.png");
    ASSERT_TRUE(app.Running()) << "the program ended early";
    Sleep(1.5);  // the fade-in
    x.FakeMotion(d, -1, 225, 400, 0);  // keys go to the window under the pointer
    x.Sync(d, 0);
    EXPECT_FALSE(cardShown(before));
    x.Key(d, "space");
    Sleep(0.5);
    for (const char* k : {"1", "1", "1", "1", "Return"}) x.Key(d, k);
    EXPECT_TRUE(waitFor(after, "after", 15, cardShown)) << "no result card: " << (work / "after.png");
    x.CloseDisplay(d);

    if (!HasFailure()) fs::remove_all(work);
}

}  // namespace
