#pragma once
// Showing only the part of the window that changed. A countdown that ticks
// once a second changes a few thousand pixels; presenting the whole window
// for it costs a full-window copy on every tick. Where the window system
// can copy a rectangle of the back buffer to the screen (X11 with
// GLX_MESA_copy_sub_buffer), that rectangle alone is presented.
struct SDL_Window;

namespace engine {

class PartialPresent {
public:
    // Needs the window's GL context current; Available() says if it works here.
    explicit PartialPresent(SDL_Window* window);
    bool Available() const { return _copy != nullptr; }
    // Presents the rectangle (window pixels, origin bottom-left) of the back buffer.
    void Present(int x, int y, int w, int h);

private:
    void* _display = nullptr;
    unsigned long _drawable = 0;
    void (*_copy)(void*, unsigned long, int, int, int, int) = nullptr;
};

}  // namespace engine
