#pragma once
// Showing only the part of the window that changed. A countdown that ticks
// once a second changes a few thousand pixels; presenting the whole window
// for it costs a full-window copy on every tick. Where the window system
// can copy a rectangle of the back buffer to the screen (X11 with
// GLX_MESA_copy_sub_buffer), that rectangle alone is presented.
//
// Such a copy is only right while the back buffer has the window's size.
// The GL driver learns a new size at a whole present (a swap), not at a
// copy; and with no window manager, SDL may believe the window has a size
// it asked for but never got. So the window's size is asked of the X server
// itself, and the backend presents whole frames until that size and the
// drawn one agree again.
struct SDL_Window;

namespace engine {

class PartialPresent {
public:
    // Needs the window's GL context current; Available() says if it works here.
    explicit PartialPresent(SDL_Window* window);
    bool Available() const { return _copy != nullptr; }
    // Presents the rectangle (window pixels, origin bottom-left) of the back
    // buffer; false (nothing done) when the rectangle leaves the window as
    // last measured, and a whole present is then needed.
    bool Present(int x, int y, int w, int h);
    // The window's size as the X server has it now; false where it cannot be
    // asked (not X11, or the X library is not the one in use).
    bool WindowSize(int& w, int& h);

private:
    void* _display = nullptr;
    unsigned long _drawable = 0;
    void (*_copy)(void*, unsigned long, int, int, int, int) = nullptr;
    int (*_geometry)(void*, unsigned long, unsigned long*, int*, int*, unsigned*, unsigned*, unsigned*, unsigned*) = nullptr;
    int _w = 0, _h = 0;  // the last size measured
};

// An X protocol error (a request the server refuses, as a driver's copy to
// a window that has just changed size can be) is logged and the app goes
// on: the X library's own answer to one is to end the program.
void LogXErrorsInsteadOfExiting();

}  // namespace engine
