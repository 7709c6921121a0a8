#include "engine/backend/sdl/SdlBackend.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#if KAVRIN_WEB
#include <emscripten.h>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/backend/sdl/GlDriverPreload.h"
#include "engine/backend/sdl/GlRenderer.h"
#include "engine/backend/sdl/OpenAlDevice.h"
#include "engine/backend/sdl/PartialPresent.h"
#include "engine/backend/sdl/SdlImageCodec.h"
#include "engine/render/DecodeAhead.h"
#include "engine/core/FramePacing.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/UserFiles.h"
#include "engine/input/InputFeed.h"
#include "engine/render/Texture2D.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"

namespace engine {
namespace {

KeyCode MapKey(SDL_Keycode k) {
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + (k - SDLK_KP_1));
    switch (k) {
    case SDLK_KP_0: return KeyCode::Keypad0;
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_AC_BACK: return KeyCode::Escape;  // the platform's back key
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_RETURN: return KeyCode::Return;
    case SDLK_KP_ENTER: return KeyCode::KeypadEnter;
    case SDLK_KP_PERIOD: return KeyCode::KeypadPeriod;
    case SDLK_KP_MINUS: return KeyCode::KeypadMinus;
    case SDLK_KP_PLUS: return KeyCode::KeypadPlus;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LALT: return KeyCode::LeftAlt;
    case SDLK_RALT: return KeyCode::RightAlt;
    default: return KeyCode::None;
    }
}

int MouseButton(Uint8 b) { return b == SDL_BUTTON_LEFT ? 0 : b == SDL_BUTTON_RIGHT ? 1 : b == SDL_BUTTON_MIDDLE ? 2 : -1; }

#if !KAVRIN_WEB
// A quit signal (the system shutting down, Ctrl+C, a closed terminal) ends
// the loop like a closed window, so the game in progress is written first.
// The handler only notes it; a second signal ends the program at once.
volatile std::sig_atomic_t g_quitSignal = 0;

void OnQuitSignal(int sig) { g_quitSignal = sig; }

void InstallQuitSignals() {
    struct sigaction sa {};
    sa.sa_handler = OnQuitSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESETHAND;  // no SA_RESTART: a sleeping wait wakes at once
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaction(sig, &sa, nullptr);
}

const char* SignalName(int sig) {
    switch (sig) {
    case SIGTERM: return "SIGTERM";
    case SIGINT: return "SIGINT";
    case SIGHUP: return "SIGHUP";
    default: return "a signal";
    }
}

// True once a quit signal came (asks the program to quit, once).
bool QuitSignalled() {
    static bool told = false;
    if (g_quitSignal == 0) return false;
    if (!told) {
        told = true;
        Log::Info(std::string("Ending on ") + SignalName(g_quitSignal));
        Application::Quit();
    }
    return true;
}
#endif

double Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The clock a countdown follows: like Now(), but on Linux it also counts the
// time the machine spent asleep (a laptop's lid closed mid-game). The
// browser's clock already counts a hidden page.
double ElapsedClock() {
#if defined(__linux__) && !KAVRIN_WEB
    timespec t{};
    if (clock_gettime(CLOCK_BOOTTIME, &t) == 0) return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
#endif
    return Now();
}

}  // namespace

std::string UserDataFolder(std::string* why) {
#if KAVRIN_WEB
    // The page mounts the browser's own storage here before the program starts.
    (void)why;
    return "/userdata";
#endif
    // No shared temporary folder stands in for a missing home: a name known
    // in advance in a folder everyone writes to is a folder someone else
    // may have made first.
    std::string base;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x == '/') base = x;
    else if (const char* h = std::getenv("HOME"); h && *h) base = std::string(h) + "/.local/share";
    if (base.empty()) {
        if (why) *why = "neither XDG_DATA_HOME nor HOME names a folder";
        return {};
    }
    std::filesystem::path p = std::filesystem::path(base) / "kavrin";
    std::error_code ec;
    std::filesystem::create_directories(p, ec);
    if (ec || !std::filesystem::is_directory(p, ec)) {
        if (why) *why = "the folder " + p.string() + " cannot be made" + (ec ? " (" + ec.message() + ")" : std::string());
        return {};
    }
    return p.string();
}

SdlBackend::SdlBackend(SdlOptions o) : _opt(std::move(o)) {}

SdlBackend::~SdlBackend() {
    if (_renderer) TakeContextBack();
    if (Engine::Get().backend() == this) Engine::Get().SetBackend(nullptr);
    if (_audioOpen) AudioSystem::SetDevice(nullptr);
    Font::SetMeasurer(nullptr);
    Font::SetLineBreaker(nullptr);
    ImageCodec::SetCurrent(nullptr);
    _partial.reset();
    _renderer.reset();
    if (_gl) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_gl));
    if (_window) SDL_DestroyWindow(_window);
    Input::accelerometerPresent = true;
    for (auto* c : {&_arrowCursor, &_handCursor})
        if (*c) SDL_FreeCursor(static_cast<SDL_Cursor*>(*c));
    IMG_Quit();
    SDL_Quit();
}

bool SdlBackend::Init() {
#if defined(__GLIBC__)
    // Decoded pictures (megabytes each) are freed once the GPU holds them.
    // A fixed threshold keeps such blocks mapped on their own, so freeing one
    // gives its memory back; the default threshold rises after the first
    // such free and would then keep them in the heap for good.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    if (_opt.preloadGlDriver) GlDriverPreload::Start();
    // Whichever way Init ends, the preloading worker is done by then.
    struct PreloadDone {
        ~PreloadDone() { GlDriverPreload::Finish(); }
    } preloadDone;
#if !KAVRIN_WEB
    // Our own quit signals (SDL's would cover SIGINT and SIGTERM only).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    InstallQuitSignals();
#endif
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // fingers are routed as fingers
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // No SDL timers are used: their subsystem would only start a thread.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("Cannot start the video system: ") + SDL_GetError());
        return false;
    }
    SdlImageCodec::InitLibrary();
#if KAVRIN_WEB
    // WebGL2: OpenGL ES 3.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (_opt.hidden) flags |= SDL_WINDOW_HIDDEN;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
#if !KAVRIN_WEB
    PlaceFirstWindow();
    if (_placed) {
        x = _windowed.x;
        y = _windowed.y;
    }
#endif
    _window = SDL_CreateWindow(_opt.title.c_str(), x, y, _opt.width, _opt.height, flags);
    if (!_window) {
        Log::Error(std::string("Cannot open the window: ") + SDL_GetError());
        return false;
    }
#if !KAVRIN_WEB
    FitToFrame();
#endif
    _gl = SDL_GL_CreateContext(_window);
    if (!_gl) {
        Log::Error(std::string("Cannot create an OpenGL context: ") + SDL_GetError());
        return false;
    }
    if (_opt.windowOpened) _opt.windowOpened();
    SDL_GL_SetSwapInterval(0);  // the loop paces itself (no vsync under Xvfb)
    _renderer = std::make_unique<GlRenderer>();
    if (!_renderer->Init()) return false;
    _partial = std::make_unique<PartialPresent>(_window);
    const char* driver = SDL_GetCurrentVideoDriver();
#if !KAVRIN_WEB
    if (driver && std::string(driver) == "x11") LogXErrorsInsteadOfExiting();
#endif
    _renderer->directToWindow = !(driver && std::string(driver) == "offscreen");
    ImageCodec::SetCurrent(std::make_unique<SdlImageCodec>());
    GlRenderer* r = _renderer.get();
    Font::SetMeasurer([r](const Font& f, const std::string& text, int size, float wrap, float spacing) {
        TextRequest q;
        q.fontFile = f.filePath;
        q.pixelSize = size;
        q.wrapWidth = wrap;
        q.lineSpacing = spacing;
        q.text = text;
        return r->text().Measure(q);
    });
    Font::SetLineBreaker([r](const Font& f, const std::string& text, int size, float wrap) {
        TextRequest q;
        q.fontFile = f.filePath;
        q.pixelSize = size;
        q.wrapWidth = wrap;
        q.text = text;
        return r->text().Lines(q);
    });
    Screen::fullScreen = _opt.fullscreen;
    UpdateScreenFacts();
    ApplyFullscreen();
    if (_opt.audio) {
        if (auto dev = OpenAlDevice::Open()) {
            Log::Info("Audio device: " + dev->deviceName());
            AudioSystem::SetDevice(std::move(dev));
            _audioOpen = true;
        } else {
            // Still runs, silent; sources keep time on the real clock.
            Log::Warning("No sound device found: the app runs silent");
            AudioSystem::SetDevice(nullptr);
        }
    }
    Input::accelerometerPresent = false;  // a desktop has no motion sensors
#if KAVRIN_WEB
    // A phone or tablet: its main pointer is a finger.
    Application::isMobilePlatform = EM_ASM_INT({ return window.matchMedia && window.matchMedia('(pointer: coarse)').matches ? 1 : 0; }) != 0;
    Application::platform = "WebGL";
#else
    Application::isMobilePlatform = false;
    Application::platform = "Linux";
#endif
    Engine::Get().SetBackend(this);
#if !KAVRIN_WEB
    // The software rasteriser builds a pipeline for each program and blend
    // state when a draw first needs it: tens of milliseconds that would hold
    // up the first frame. A worker does it with the context meanwhile; the
    // first scene is built without GL (pictures and text are uploaded when
    // drawn).
    if (_renderer->directToWindow && SDL_GL_MakeCurrent(_window, nullptr) == 0) {
        // Whatever needs GL before the first frame takes the context back.
        _renderer->beforeGl = [this] { TakeContextBack(); };
        _warmW = _renderer->width();
        _warmH = _renderer->height();
        // An SDL thread: SDL frees what it keeps per thread (the current
        // context) when one of its own threads ends.
        auto work = [](void* data) -> int {
            auto* self = static_cast<SdlBackend*>(data);
            if (SDL_GL_MakeCurrent(self->_window, static_cast<SDL_GLContext>(self->_gl)) != 0) return 1;
            self->_renderer->WarmUp(self->_warmW, self->_warmH);
            SDL_GL_MakeCurrent(self->_window, nullptr);
            return 0;
        };
        _warmUp = SDL_CreateThread(work, "gl-warm-up", this);
        if (!_warmUp) SDL_GL_MakeCurrent(_window, static_cast<SDL_GLContext>(_gl));  // no worker: keep it here
        // Meanwhile the first list build readies what the first frame uploads.
        _renderer->stageUploads = _warmUp != nullptr;
    }
#endif
    return true;
}

void SdlBackend::TakeContextBack() {
    if (!_warmUp) return;
    SDL_WaitThread(static_cast<SDL_Thread*>(_warmUp), nullptr);
    _warmUp = nullptr;
    _renderer->stageUploads = false;
    SDL_GL_MakeCurrent(_window, static_cast<SDL_GLContext>(_gl));
}

float SdlBackend::DesktopTextScale() const {
#ifdef __EMSCRIPTEN__
    // The browser's default font size, 16 px unless the reader chose larger.
    const double px = EM_ASM_DOUBLE({
        const s = parseFloat(getComputedStyle(document.documentElement).fontSize);
        return isFinite(s) ? s : 16;
    });
    return px > 0 ? static_cast<float>(px / 16.0) : 1.0f;
#else
    for (const char* name : {"GDK_DPI_SCALE", "QT_SCALE_FACTOR"})
        if (const char* v = std::getenv(name)) {
            const float f = std::strtof(v, nullptr);
            if (std::isfinite(f) && f > 0) return f;
        }
    float ddpi = 0;
    const int display = _window ? SDL_GetWindowDisplayIndex(_window) : 0;
    if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) return ddpi / 96.0f;
    return 1.0f;
#endif
}

// The window's pixels. SDL's figure may be one it asked for and never got
// (full screen with no window manager) or lag behind the X server's: where
// the server can be asked, its answer counts (X11 has no scaled pixels, so
// the window and its drawable are the same size there).
void SdlBackend::DrawableSize(int& w, int& h, int& pw, int& ph) {
    SDL_GetWindowSize(_window, &w, &h);
    SDL_GL_GetDrawableSize(_window, &pw, &ph);
    int rw = 0, rh = 0;
    if (_partial && _partial->WindowSize(rw, rh)) {
        w = pw = rw;
        h = ph = rh;
    }
    if (pw <= 0 || ph <= 0) {
        pw = w;
        ph = h;
    }
}

void SdlBackend::UpdateScreenFacts() {
    int w = 0, h = 0, pw = 0, ph = 0;
    DrawableSize(w, h, pw, ph);
    _pointScale = w > 0 ? static_cast<float>(pw) / w : 1;
    Screen::width = pw;
    Screen::height = ph;
    float ddpi = 0;
    int display = SDL_GetWindowDisplayIndex(_window);
    if (display < 0 || SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) != 0 || ddpi <= 0) ddpi = 96;
    Screen::dpi = ddpi * _pointScale;
    _renderer->Resize(pw, ph);
    WholeFramesAfterAChange();
}

// After the window changed size or state, the GL driver may still draw at
// the old size until a whole present has shown it the new one: whole frames
// are drawn and presented until that has surely happened.
void SdlBackend::WholeFramesAfterAChange() {
    _force = true;
    if (_partial && _partial->Available()) _wholeFrames = kWholeFramesAfterAChange;
}

// A size that changed with no word from SDL (or a word that was wrong).
void SdlBackend::CheckWindowSize() {
    if (!_renderer || !_partial) return;
    int w = 0, h = 0, pw = 0, ph = 0;
    DrawableSize(w, h, pw, ph);
    if (pw != Screen::width || ph != Screen::height) UpdateScreenFacts();
}

// ---- the window's place ------------------------------------------------------

namespace {

constexpr int kFrameGuessTop = 30, kFrameGuessSide = 2;
// How long after opening the window manager's frame is waited for.
constexpr double kFrameWait = 3.0;

WindowRect UsableBounds(int display) {
    SDL_Rect r{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(display, &r) != 0 || r.w <= 0 || r.h <= 0)
        if (SDL_GetDisplayBounds(display, &r) != 0 || r.w <= 0 || r.h <= 0) return {0, 0, 1280, 800};
    return {r.x, r.y, r.w, r.h};
}

}  // namespace

// The size and place of the window before it exists: from the command line,
// from the last run, or from the screen. The frame is not known yet (the
// window manager draws it once the window is shown): FitToFrame corrects.
void SdlBackend::PlaceFirstWindow() {
    std::optional<WindowState> saved;
    if (!_opt.sizeAsked && !_opt.windowFile.empty())
        if (auto text = UserFiles::Read(_opt.windowFile)) {
            saved = WindowState::FromText(*text);
            if (!saved) Log::Warning("The window's last place cannot be read; the window opens anew");
        }
    int display = 0;
    if (saved) {
        const SDL_Point centre{saved->window.x + saved->window.w / 2, saved->window.y + saved->window.h / 2};
        display = std::max(0, SDL_GetPointDisplayIndex(&centre));
    }
    _usable = UsableBounds(display);
    if (saved && !(saved->screen == _usable)) Log::Info("The screen changed since the last run: the window is fitted to it");
    std::optional<WindowRect> asked;
    if (_opt.sizeAsked) asked = WindowRect{0, 0, _opt.width, _opt.height};
    // Most window managers draw a title bar about this high: planned with it,
    // the window seldom has to move once the real frame is known.
    const FrameBorders guess{kFrameGuessTop, kFrameGuessSide, kFrameGuessSide, kFrameGuessSide};
    const WindowPlan plan = PlanWindow(_usable, _opt.sizeAsked ? FrameBorders{} : guess, saved, asked, _opt.fullscreen);
    _opt.fullscreen = plan.fullscreen;
    _windowed = _planned = plan.window;
    _opt.width = plan.window.w;
    _opt.height = plan.window.h;
    _placed = !_opt.sizeAsked;
}

// Once the window manager has framed the window: the title bar and the frame
// must be on the screen too, so the client area moves and shrinks to leave
// them room.
// The frame comes a little after the window is shown; the loop asks again
// until it is known (or, without a window manager, for a few seconds).
void SdlBackend::FitToFrame() {
    if (!_placed || _opt.hidden || _frameFitted) return;
    if (_frameWaitUntil == 0) _frameWaitUntil = Now() + kFrameWait;
    if (Now() > _frameWaitUntil) {
        _frameFitted = true;
        return;
    }
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(_window, &top, &left, &bottom, &right) != 0 || top + left + bottom + right == 0) return;
    if (Screen::fullScreen) return;  // fitted when it is a window again
    _frameFitted = true;
    const FrameBorders frame{top, left, bottom, right};
    WindowRect now;
    SDL_GetWindowSize(_window, &now.w, &now.h);
    // Window managers place a new window's frame, not its client area, where
    // it was asked: the client would sit a title bar lower at every run.
    // Moving it now (SDL allows for the frame) puts it back where planned.
    const WindowRect fitted = FitInside(_planned, _usable, frame);
    if (fitted.w != now.w || fitted.h != now.h) SDL_SetWindowSize(_window, fitted.w, fitted.h);
    // Always: what SDL reports may not have caught up with the frame yet.
    SDL_SetWindowPosition(_window, fitted.x, fitted.y);
    _windowed = fitted;
}

void SdlBackend::NoteWindowed() {
    if (!_window || Screen::fullScreen || (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN)) return;
    SDL_GetWindowPosition(_window, &_windowed.x, &_windowed.y);
    SDL_GetWindowSize(_window, &_windowed.w, &_windowed.h);
}

// The window as the players leave it: its windowed place and whether it was
// full screen, with the screen it was on.
void SdlBackend::SaveWindow() {
    if (!_placed || _opt.windowFile.empty() || !_window) return;
    NoteWindowed();
    WindowState state;
    state.window = _windowed;
    state.fullscreen = Screen::fullScreen;
    state.screen = _usable;
    if (int display = SDL_GetWindowDisplayIndex(_window); display >= 0) state.screen = UsableBounds(display);
    UserFiles::Write(_opt.windowFile, state.ToText());
}

void SdlBackend::ApplyFullscreen() {
    if (_fullscreenApplied == Screen::fullScreen) return;
    _fullscreenApplied = Screen::fullScreen;
    SDL_SetWindowFullscreen(_window, Screen::fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // The window manager (if any) changes the window a little later: the
    // size is taken again at every frame, and whole frames follow.
    UpdateScreenFacts();
}

void SdlBackend::PollInput() {
    SDL_Event e;
    float H = static_cast<float>(Screen::height), W = static_cast<float>(Screen::width);
    auto pt = [&](int x, int y) { return Vector2(x * _pointScale, H - y * _pointScale); };
    static std::map<SDL_FingerID, int> fingers;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT: Application::Quit(); break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESIZED:
                UpdateScreenFacts();
                NoteWindowed();
                break;
            case SDL_WINDOWEVENT_MOVED: NoteWindowed(); break;
            case SDL_WINDOWEVENT_FOCUS_GAINED: Engine::Get().SetFocus(true); break;
            case SDL_WINDOWEVENT_FOCUS_LOST: Engine::Get().SetFocus(false); break;
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_RESTORED: WholeFramesAfterAChange(); break;
            default: break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            int b = MouseButton(e.button.button);
            if (b < 0) break;
            if (e.type == SDL_MOUSEBUTTONDOWN) InputFeed::PointerDown(kMousePointer, pt(e.button.x, e.button.y), b);
            else InputFeed::PointerUp(kMousePointer, pt(e.button.x, e.button.y), b);
            break;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID) InputFeed::PointerMove(kMousePointer, pt(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEWHEEL: InputFeed::Scroll({static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)}); break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // A touchpad's fingers move the mouse, which is reported already;
            // only a touch screen's fingers are touches.
            const SDL_TouchDeviceType kind = SDL_GetTouchDeviceType(e.tfinger.touchId);
            if (kind == SDL_TOUCH_DEVICE_INDIRECT_ABSOLUTE || kind == SDL_TOUCH_DEVICE_INDIRECT_RELATIVE) break;
            Vector2 p{e.tfinger.x * W, H - e.tfinger.y * H};
            if (e.type == SDL_FINGERDOWN) {
                int id = 0;
                for (bool used = true; used;) {
                    used = false;
                    for (auto& [k, v] : fingers)
                        if (v == id) { used = true; ++id; break; }
                }
                fingers[e.tfinger.fingerId] = id;
                InputFeed::PointerDown(id, p, 0);
            } else {
                auto it = fingers.find(e.tfinger.fingerId);
                if (it == fingers.end()) break;
                if (e.type == SDL_FINGERMOTION) {
                    InputFeed::PointerMove(it->second, p);
                } else {
                    InputFeed::PointerUp(it->second, p, 0);
                    fingers.erase(it);
                }
            }
            break;
        }
        case SDL_KEYDOWN:
            if (e.key.repeat) break;
            if (e.key.keysym.sym == SDLK_F11) {
                Screen::fullScreen = !Screen::fullScreen;
                break;
            }
            if (KeyCode k = MapKey(e.key.keysym.sym); k != KeyCode::None) InputFeed::KeyDown(k);
            break;
        case SDL_KEYUP:
            if (KeyCode k = MapKey(e.key.keysym.sym); k != KeyCode::None) InputFeed::KeyUp(k);
            break;
        case SDL_TEXTINPUT: InputFeed::TextInput(e.text.text); break;
        case SDL_DROPFILE:
            // A file dropped on the window (an adventure pack): its path, as
            // the desktop gives it.
            if (e.drop.file) {
                const std::string path = e.drop.file;
                SDL_free(e.drop.file);
                Application::OpenFile(path);
                Engine::Get().MarkDirty();
                _busy = true;
            }
            break;
        default: break;
        }
    }
    ApplyFullscreen();
#if !KAVRIN_WEB
    FitToFrame();
    CheckWindowSize();
#endif
    if (InputFeed::Pump()) {
        Engine::Get().MarkDirty();
        _busy = true;
        UpdateCursor();
    }
}

// A hand over what takes a click or a drag, so the players see on a desktop
// what a finger could press.
void SdlBackend::UpdateCursor() {
    const bool hand = EventSystem::MouseOverClickable();
    if (hand == _handShown) return;
    _handShown = hand;
    void*& c = hand ? _handCursor : _arrowCursor;
    if (!c) c = SDL_CreateSystemCursor(hand ? SDL_SYSTEM_CURSOR_HAND : SDL_SYSTEM_CURSOR_ARROW);
    if (c) SDL_SetCursor(static_cast<SDL_Cursor*>(c));
}

void SdlBackend::Render() {
    if (!_renderer) return;
    // A frame whose scene is replaced at its end would only flash (the empty
    // world before the first scene, a splash that hands over at once): the
    // first picture people see is the new scene's.
    if (SceneManager::ChangePending()) return;
    // The list build needs no GL (text is rasterised on the CPU): the first
    // one overlaps the worker's last pipelines.
    uint64_t hash = _renderer->Build();
    TakeContextBack();
    if (_opt.alwaysRedraw) _force = true;  // the measuring baseline repaints everything
    if (_wholeFrames > 0) _force = true;   // after a change of the window, even an unchanged picture
    bool dirty = Engine::Get().ConsumeDirty();
    // Only a changed picture is drawn; MarkDirty alone (a tree change that
    // shows nothing new) costs a list build, not a redraw.
    if (!_force && !_opt.alwaysRedraw && hash == _lastHash) return;
    (void)dirty;
    if (_force) _renderer->InvalidateAll();
    _force = false;
    _lastHash = hash;
    // Two new pictures in consecutive frames mean something animates: keep
    // the full rate (a countdown's seconds, a long sleep apart, do not).
    constexpr float kConsecutive = 0.1f;
    _busy = _busy || (_drewPrevious && Time::unscaledDeltaTime < kConsecutive);
    _drewThis = true;
    int pw = _renderer->width(), ph = _renderer->height();
    const bool partial = _partial && _partial->Available() && _wholeFrames == 0 && pw == _renderer->width() &&
                         ph == _renderer->height();
    bool whole = _renderer->Draw(pw, ph, partial);
    if (whole) {
        SDL_GL_SwapWindow(_window);
        if (_wholeFrames > 0) --_wholeFrames;
    } else {
        int x = 0, y = 0, w = 0, h = 0;
        _renderer->lastDamageRect(x, y, w, h);
        // A rectangle off the window as it is now: nothing is shown this
        // time, and whole frames follow.
        if (!_partial->Present(x, y, w, h)) WholeFramesAfterAChange();
    }
    if (Scene* scene = SceneManager::GetActiveScene(); scene && scene != _presentedScene) {
        DecodeAhead::Stop();  // what the first picture did not take goes (before the heap is trimmed)
#if defined(__GLIBC__)
        // Building a scene leaves freed scratch memory (decoding, parsing,
        // text) in the heap: give it back once its first picture is shown.
        malloc_trim(0);
#endif
        // Start-up and scene-change measurements read this line.
        _presentedScene = scene;
        char at[48];
        std::snprintf(at, sizeof at, "%.6f", Now());
        Log::Info("First frame of scene " + scene->name() + " presented at " + at + " s (monotonic)");
    }
}

int SdlBackend::drawnFrames() const { return _renderer ? static_cast<int>(_renderer->drawCount()) : 0; }

bool SdlBackend::ReadScreen(std::vector<uint8_t>& rgba, int& w, int& h) {
    if (!_renderer) return false;
    TakeContextBack();
    w = _renderer->width();
    h = _renderer->height();
    return _renderer->ReadPixels(nullptr, 0, 0, w, h, rgba);
}

bool SdlBackend::SaveScreenshot(const std::string& file) {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!ReadScreen(rgba, w, h)) return false;
    auto png = ImageCodec::current().EncodePNG(w, h, rgba);
    std::ofstream out(file, std::ios::binary);
    if (png.empty() || !out) {
        Log::Error("Cannot write the screenshot " + file);
        return false;
    }
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    Log::Info("Screenshot written to " + file);
    return static_cast<bool>(out);
}

namespace {
using Pace = FramePacing;
}  // namespace

void SdlBackend::StartLoop() {
    _last = Now();
    _lastElapsedClock = ElapsedClock();
    _activeUntil = _last + Pace::kStayActive;
    _screenshotAt = _last + 1.0;  // lets the first sequences settle
    _wantShot = !_opt.screenshot.empty();
}

FramePacing::Sleep SdlBackend::NextSleep() const {
    const int ceiling = _opt.alwaysRedraw ? 60 : Application::targetFrameRate;
    // The measuring baseline and a screenshot to take never sleep.
    const bool active = _opt.alwaysRedraw || _wantShot || _last < _activeUntil;
    return Pace::Next(ceiling, active, Engine::Get().nextChange(), Engine::Get().NextWakeDelay());
}

bool SdlBackend::LoopStep(int& exitCode) {
    double now = Now();
    // A stall is not replayed in full by animations; a sleep the loop chose
    // (up to a second when the screen said when it next changes, or until a
    // timed wait) is. The monotonic clock gets the whole gap: a countdown
    // counts a locked phone, a hidden page or a stopped process too.
    const double clock = ElapsedClock();
    const double elapsed = std::max(0.0, clock - _lastElapsedClock);
    _lastElapsedClock = clock;
    const float dt = static_cast<float>(Engine::StepOf(now - _last, _plannedSleep));
    _last = now;
    _busy = false;
    _drewThis = false;
    // What this frame (and anything between it and the next) says of the
    // next change decides the sleep after it.
    Engine::Get().TakeNextChange();
    Engine::Get().Frame(dt, elapsed);
    _drewPrevious = _drewThis;
    if (_busy || _wholeFrames > 0 || Engine::Get().NextWakeDelay() <= 0 || AudioMixer::AnyTransitionRunning())
        _activeUntil = now + Pace::kStayActive;
    // Not while something found during the last frame waits to change the
    // scene (a picture that would not decode gives way at the next frame).
    if (_wantShot && now >= _screenshotAt && drawnFrames() > 0 && !Engine::Get().HasPosted()) {
        _force = true;
        Render();
        exitCode = SaveScreenshot(_opt.screenshot) ? 0 : 1;
        return true;
    }
    return false;
}

#if KAVRIN_WEB
// The browser calls this once per display frame; the app's own pacing
// decides whether a frame runs, so an idle menu costs a timer check.
void SdlBackend::BrowserTick(void* self) {
    auto* b = static_cast<SdlBackend*>(self);
    if (Application::quitRequested) {
        // A page cannot close itself: stopping the loop would only freeze the
        // last picture. The back key at the menu does nothing here.
        Application::quitRequested = false;
        Log::Info("Quit asked for: a web page stays open (close its tab to leave)");
    }
    const FramePacing::Sleep sleep = b->NextSleep();
    if (Now() < b->_last + sleep.interval && !SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) && !InputFeed::HasPending()) return;
    b->_plannedSleep = sleep.planned;
    int code = 0;
    b->LoopStep(code);
    if (!b->_toldPage && b->drawnFrames() > 0) {
        b->_toldPage = true;  // the page hides its loading text and fetches the rest
        EM_ASM({
            if (Module.kavrinFirstFrame) Module.kavrinFirstFrame();
        });
    }
}
#endif

int SdlBackend::Run() {
    StartLoop();
#if KAVRIN_WEB
    // The page owns the loop: this never returns, and main's objects live on.
    emscripten_set_main_loop_arg(&SdlBackend::BrowserTick, this, 0, 1);
    return 0;
#else
    while (!Application::quitRequested && !QuitSignalled()) {
        // Until the first picture is shown, frames run at once: the first
        // builds the scene, the second starts and draws it.
        const bool nothingShown = Time::frameCount < 3 && drawnFrames() == 0;
        const FramePacing::Sleep sleep = nothingShown ? FramePacing::Sleep{0, 0} : NextSleep();
        _plannedSleep = sleep.planned;
        const double due = _last + sleep.interval;
#if defined(__GLIBC__)
        // A screen gone still until an input: what its frames allocated and
        // freed meanwhile (texts drawn, a blink's or a fade's scratch) goes
        // back to the system while nobody plays.
        if (std::isinf(sleep.interval) && !_trimmedWhileStill) {
            // The off-screen frame is a window of pixels the driver keeps in
            // memory; a frame after the next input repaints it whole (a few
            // milliseconds, once).
            if (_renderer) _renderer->ReleaseFrameTarget();
            malloc_trim(0);
            _trimmedWhileStill = true;
        }
        if (!std::isinf(sleep.interval)) _trimmedWhileStill = false;
#endif
        // Sleep until the next frame is due, waking early for input (a
        // press should not wait a whole low-rate frame). A long sleep is
        // taken a second at a time, so a quit signal is seen within one.
        while (!QuitSignalled()) {
            double now = Now();
            if (now >= due) break;
            int ms = static_cast<int>(std::ceil(std::min(due - now, Pace::kLongestSleep) * 1000.0));
            if (SDL_WaitEventTimeout(nullptr, std::max(1, ms))) {
                // Input: answer now, but never faster than 120 frames a second.
                double soonest = _last + 1.0 / 120, t = Now();
                if (t < soonest) SDL_Delay(static_cast<Uint32>(std::ceil((soonest - t) * 1000.0)));
                break;
            }
        }
        // A quit signal still gets this frame: what the program writes as it
        // ends (the game's countdown) is then up to the moment.
        int code = 0;
        if (LoopStep(code)) return code;
    }
    Log::Info("Frames run: " + std::to_string(Time::frameCount) + ", drawn: " + std::to_string(drawnFrames()));
    SaveWindow();
    return 0;
#endif
}

}  // namespace engine
