#pragma once
// The frame loop. A backend drives it: input in, one Frame(), pixels and sound out.
//
// Frame order: input -> fixed steps (+ fixed-update waits) -> Starts -> Update
// -> sequence resumption -> LateUpdate -> systems (audio, mixer) -> render ->
// end-of-frame waits -> deferred destroys -> pending scene change.
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "Object.h"
#include "Sequence.h"

namespace engine {

class Backend {
public:
    virtual ~Backend() = default;
    virtual const char* Name() const = 0;
    virtual void PollInput() {}  // fill the input state for this frame
    virtual void Render() {}     // draw cameras and canvases
    virtual bool IsHeadless() const { return true; }
};

// Device and program facts (set by main and the backend).
struct Screen {
    static int width;     // pixels
    static int height;
    static float dpi;
    static int sleepTimeout;  // -1: never sleep
    static bool fullScreen;
};

struct Application {
    static int targetFrameRate;     // the frame-rate ceiling; -1: backend default
    static std::string persistentDataPath;  // user's data folder (prefs, written pictures)
    // The platform gave no data folder (persistentDataPath is empty): the
    // app runs, keeps nothing, and tells the players so.
    static bool noDataFolder;
    static std::string contentPath;         // read-only content folder (GameData/, Covers/, Skins/)
    static bool isFocused;
    static bool isMobilePlatform;
    static std::string platform;            // "Linux", ...
    static std::string version;
    static void Quit();
    static bool quitRequested;
    static void OpenURL(const std::string& url);
    static std::function<void(const std::string&)> openUrlHandler;  // platform layer sets it
    // A file the user gave the program while it runs (dropped on its window,
    // picked in the browser): handed to whoever takes files (the adventure
    // packs); without one it is logged and left.
    static void OpenFile(const std::string& path);
    static std::function<void(const std::string&)> openFileHandler;
    // Lets the user pick a file to open (the browser's file picker); unset
    // where the platform has none (the desktop takes files dropped instead).
    static std::function<void()> pickFileHandler;
};

class Engine {
public:
    static Engine& Get();

    void SetBackend(Backend* b) { _backend = b; }
    Backend* backend() const { return _backend; }

    // One whole frame; `realDelta` is the real seconds since the last frame
    // as animations and timed waits see them (a stall capped by StepOf), and
    // `monotonicDelta` the seconds that really passed (the same when not given).
    void Frame(float realDelta, double monotonicDelta = -1);

    // What a frame that comes `elapsed` seconds after the last one steps the
    // frame clocks by: a stall (a suspended process, a hidden page, a machine
    // that slept) is not replayed in full, a sleep the loop chose itself
    // (`plannedSleep`) is. The monotonic clock takes the whole of `elapsed`.
    static double StepOf(double elapsed, double plannedSleep = 0);
    static constexpr double kLongestStall = 0.25;

    // Per-frame hooks run after LateUpdate and before render (audio, mixer transitions, ...).
    int AddSystem(std::function<void()> fn);
    void RemoveSystem(int id);

    // Runs `fn` once at the start of the next frame, right after input: for
    // what is found out while a frame is drawn (a picture that will not
    // decode) and must change the scene, which a frame being drawn cannot.
    // The next frame is then due. Reset forgets what was not run.
    void Post(std::function<void()> fn);
    bool HasPosted() const { return !_posted.empty(); }

    // Focus in/out: delivered to every active behaviour.
    void SetFocus(bool focused);
    // The program goes to the background (true) or comes back: OnApplicationPause.
    void SetPaused(bool paused);
    // The program ends: OnApplicationQuit to every active behaviour, once.
    void Quitting();

    // Redraw policy for the desktop loop: something changed (text, image,
    // audio state, input) since the last render.
    void MarkDirty() { _dirty = true; }
    bool ConsumeDirty() { bool d = _dirty; _dirty = false; return d; }
    // Seconds until some sequence needs a frame: 0 when one must run every
    // frame (yields nothing, a number, a predicate wait, a nested one being
    // stepped), the time to the earliest timed wait, or infinity when none runs;
    // 0 too while something posted waits for its frame.
    float NextWakeDelay() const;
    // A screen that knows when it next changes by itself (a countdown's next
    // second) says so during a frame, and one that changes only when the
    // players touch it says kUntilInput; a loop with nothing else to do then
    // sleeps until that moment (or the next input, or a sequence's timed
    // wait) rather than ticking at its low rate. The soonest said wins; 0
    // asks for the next frame at once (a message to deliver). A frame in
    // which nothing is said keeps the low rate: something may change that
    // no one announced.
    static constexpr double kUntilInput = std::numeric_limits<double>::infinity();
    struct NextChange {
        bool said = false;
        double seconds = kUntilInput;
    };
    void NextChangeIn(double seconds) {
        if (!(seconds >= 0)) return;  // a negative or NaN time says nothing
        _nextChange.said = true;
        if (seconds < _nextChange.seconds) _nextChange.seconds = seconds;
    }
    // What was said since it was last taken (the backend takes it as a frame
    // begins, so what a frame and the moments after it say decides its sleep).
    const NextChange& nextChange() const { return _nextChange; }
    NextChange TakeNextChange() {
        NextChange n = _nextChange;
        _nextChange = {};
        return n;
    }

    // Lists running sequences by debug name (for finding a stuck panel).
    std::vector<std::string> RunningSequenceNames() const;
    int RunningSequenceCount() const;

    // Tears everything down: every scene, every DontDestroyOnLoad object,
    // running sequences; Time reset. Tests call it between cases.
    void Reset();

private:
    Engine() = default;
    Backend* _backend = nullptr;
    bool _dirty = true;
    NextChange _nextChange;
    struct System { int id; std::function<void()> fn; };
    std::vector<System> _systems;
    int _nextSystem = 1;
    std::vector<std::function<void()>> _posted;
};

}  // namespace engine
