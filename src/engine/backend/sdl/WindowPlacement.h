#pragma once
// Where the desktop window opens and at what size. The first window of a
// laptop must fit the screen it opens on, title bar and all: a table game is
// played on whatever screen is there, often a small one. The window the
// players left is opened again as they left it, unless the screen changed
// under it (another monitor, another resolution), when it is fitted anew.
//
// Pure rules, no SDL: the backend measures the screen and the frame and
// applies what these return.
#include <optional>
#include <string>

namespace engine {

struct WindowRect {
    int x = 0, y = 0, w = 0, h = 0;  // screen points; x, y: top-left
    bool operator==(const WindowRect&) const = default;
};

// The window manager's decorations around the client area.
struct FrameBorders {
    int top = 0, left = 0, bottom = 0, right = 0;
};

// What is remembered between runs: the client area, full screen or not, and
// the usable area of the screen it was on.
struct WindowState {
    WindowRect window;
    bool fullscreen = false;
    WindowRect screen;

    // One small JSON object; nothing when the text is not a usable state.
    std::string ToText() const;
    static std::optional<WindowState> FromText(const std::string& text);
};

struct WindowPlan {
    WindowRect window;  // client area
    bool fullscreen = false;
};

// The landscape shape of a first window (a laptop's 16:10).
inline constexpr int kFirstAspectW = 16, kFirstAspectH = 10;
// Below this the screens are not worth laying out.
inline constexpr int kSmallestSide = 240;

// The client area for a first start on `usable` (the screen less its panels),
// landscape, as large as fits with the frame, at most 1280x800, centred.
WindowRect FirstWindow(const WindowRect& usable, const FrameBorders& frame);

// Moves and, when needed, shrinks `window` so that it and its frame lie
// inside `usable`.
WindowRect FitInside(WindowRect window, const WindowRect& usable, const FrameBorders& frame);

// The whole rule: a size asked for on the command line wins (centred, never
// shrunk); else the remembered window when it was left on this same screen;
// else the remembered one fitted to the new screen; else a first window.
// `fullscreenAsked` forces full screen; otherwise the remembered choice holds.
WindowPlan PlanWindow(const WindowRect& usable, const FrameBorders& frame, const std::optional<WindowState>& saved,
                      std::optional<WindowRect> askedSize, bool fullscreenAsked);

}  // namespace engine
