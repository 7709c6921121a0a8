/*
 * Shows one changed rectangle of the GL back buffer in an X11 window and asks the X server for the
 * window's size. The constructor looks up both entry points at run time; one left null makes its
 * method return false. WindowSize stores what it measures and Present checks against that, so a
 * resize counts only once measured.
 */
#include "engine/backend/sdl/PartialPresent.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <dlfcn.h>

#include <cstring>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {
// The fields of an X error event the log line names (its layout is Xlib's).
struct XErrorFields {
    int type;
    void* display;
    unsigned long resourceid;
    unsigned long serial;
    unsigned char error_code;
    unsigned char request_code;
    unsigned char minor_code;
};

[[maybe_unused]] int LogXError(void*, XErrorFields* e) {
    static int logged = 0;
    if (e && logged < 20) {  // a storm of them is said once per kind, roughly
        ++logged;
        Log::Warning("X error " + std::to_string(e->error_code) + " on request " + std::to_string(e->request_code) + "." +
                     std::to_string(e->minor_code) + ": ignored");
    }
    return 0;
}
}  // namespace

// The handler is process-wide. RTLD_NOLOAD yields a handle only if the library is already loaded,
// so without X11 this does nothing.
void LogXErrorsInsteadOfExiting() {
#if defined(SDL_VIDEO_DRIVER_X11)
    void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!x11) return;
    using Handler = int (*)(void*, XErrorFields*);
    auto set = reinterpret_cast<Handler (*)(Handler)>(dlsym(x11, "XSetErrorHandler"));
    if (set) set(LogXError);
#endif
}

PartialPresent::PartialPresent(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL reads this version to know the struct's layout, so it must be set before the query.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    _display = info.info.x11.display;
    _drawable = info.info.x11.window;
    // The X library SDL already loaded, never another one.
    if (void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD))
        _geometry = reinterpret_cast<decltype(_geometry)>(dlsym(x11, "XGetGeometry"));
    // Only a GLX context offers the copy (an EGL one on X11 does not).
    const char* driver = SDL_GetHint("SDL_VIDEO_X11_FORCE_EGL");
    // Returning here leaves _copy null but _geometry set: WindowSize still works under EGL.
    if (driver && std::strcmp(driver, "1") == 0) return;
    using Query = const char* (*)(Display*, int);
    auto query = reinterpret_cast<Query>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
    if (!query || !SDL_GL_GetCurrentContext()) return;
    const char* ext = query(info.info.x11.display, DefaultScreen(info.info.x11.display));
    // GLX may return a non-null address for a function it doesn't support, so the extension string
    // decides.
    if (!ext || !std::strstr(ext, "GLX_MESA_copy_sub_buffer")) return;
    auto copy = SDL_GL_GetProcAddress("glXCopySubBufferMESA");
    if (!copy) return;
    _copy = reinterpret_cast<void (*)(void*, unsigned long, int, int, int, int)>(copy);
    // Without this first measurement the bounds stay 0 by 0 and Present refuses every rectangle.
    WindowSize(_w, _h);
#else
    (void)window;
#endif
}

bool PartialPresent::Present(int x, int y, int w, int h) {
    if (!_copy) return false;
    // Touching the edge is allowed: in a window 800 wide, x 700 with w 100 passes, w 101 doesn't.
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > _w || y + h > _h) return false;
    _copy(_display, _drawable, x, y, w, h);
    return true;
}

bool PartialPresent::WindowSize(int& w, int& h) {
    if (!_geometry || !_display) return false;
    unsigned long root = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    // On failure the caller's values and the stored size stay as they were.
    if (!_geometry(_display, _drawable, &root, &x, &y, &width, &height, &border, &depth) || width == 0 || height == 0)
        return false;
    w = _w = static_cast<int>(width);
    h = _h = static_cast<int>(height);
    return true;
}

}  // namespace engine
