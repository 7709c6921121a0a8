#include "engine/backend/sdl/GlDriverPreload.h"

#if defined(__linux__) && !KAVRIN_WEB
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <dlfcn.h>

#include <thread>
#endif

namespace engine::GlDriverPreload {

#if defined(__linux__) && !KAVRIN_WEB
namespace {

struct State {
    std::thread worker;
    bool started = false;
    void* library = nullptr;  // libEGL, loaded for good
    EGLDisplay display = EGL_NO_DISPLAY;
    PFNEGLTERMINATEPROC terminate = nullptr;
};

State& state() {
    static State s;
    return s;
}

// A display without any window: initialising it loads the driver (and the
// shader compiler behind it) that the window's context will use. Nothing is
// drawn; whatever is missing or fails only costs the head start.
void Load(State& s) {
    s.library = dlopen("libEGL.so.1", RTLD_LAZY | RTLD_LOCAL);
    if (!s.library) return;
    auto getDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYPROC>(dlsym(s.library, "eglGetPlatformDisplay"));
    auto initialize = reinterpret_cast<PFNEGLINITIALIZEPROC>(dlsym(s.library, "eglInitialize"));
    s.terminate = reinterpret_cast<PFNEGLTERMINATEPROC>(dlsym(s.library, "eglTerminate"));
    if (!getDisplay || !initialize || !s.terminate) return;
    EGLDisplay d = getDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (d == EGL_NO_DISPLAY) return;
    EGLint major = 0, minor = 0;
    if (initialize(d, &major, &minor)) s.display = d;
}

}  // namespace

void Start() {
    State& s = state();
    if (s.started) return;
    s.started = true;
    s.worker = std::thread([&s] { Load(s); });
}

void Finish() {
    State& s = state();
    if (s.worker.joinable()) s.worker.join();
    // The window's context holds the driver now; the display is not needed.
    if (s.display != EGL_NO_DISPLAY && s.terminate) s.terminate(s.display);
    s.display = EGL_NO_DISPLAY;
    // The library stays loaded: the driver keeps the display's record until
    // the program ends, and unloading would leave that record unreachable
    // (a leak to the leak checker).
}

#else
void Start() {}
void Finish() {}
#endif

}  // namespace engine::GlDriverPreload
