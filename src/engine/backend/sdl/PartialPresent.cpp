/*
 * Looks up, once in the constructor, the GLX call that copies a back-buffer rectangle to an X11
 * window. Any check that fails returns early with _copy still null, which makes Available() false
 * and Present() do nothing.
 */
#include "engine/backend/sdl/PartialPresent.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include <cstring>

namespace engine {

PartialPresent::PartialPresent(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL reads this version to know which struct layout the caller was compiled with.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    // Only a GLX context offers it (an EGL one on X11 does not).
    const char* driver = SDL_GetHint("SDL_VIDEO_X11_FORCE_EGL");
    if (driver && std::strcmp(driver, "1") == 0) return;
    using Query = const char* (*)(Display*, int);
    auto query = reinterpret_cast<Query>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
    if (!query || !SDL_GL_GetCurrentContext()) return;
    const char* ext = query(info.info.x11.display, DefaultScreen(info.info.x11.display));
    // GLX can hand out a pointer even for a function the driver lacks, so the extension string
    // decides first.
    if (!ext || !std::strstr(ext, "GLX_MESA_copy_sub_buffer")) return;
    auto copy = SDL_GL_GetProcAddress("glXCopySubBufferMESA");
    if (!copy) return;
    _display = info.info.x11.display;
    _drawable = info.info.x11.window;
    _copy = reinterpret_cast<void (*)(void*, unsigned long, int, int, int, int)>(copy);
#else
    (void)window;
#endif
}

void PartialPresent::Present(int x, int y, int w, int h) {
    if (_copy && w > 0 && h > 0) _copy(_display, _drawable, x, y, w, h);
}

}  // namespace engine
