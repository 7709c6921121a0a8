/*
 * Chooses the client rectangle a desktop window opens with, and turns the remembered state into a
 * line of JSON and back. PlanWindow sends an asked size through Centred, a saved state through
 * FitInside, and otherwise lets FirstWindow pick a size. Rectangles describe the client area, so
 * the placing functions account for the frame borders against the usable area themselves.
 */
#include "engine/backend/sdl/WindowPlacement.h"

#include <algorithm>
#include <cstdio>

#include "engine/json/JsonReader.h"

namespace engine {
namespace {

constexpr int kLargestW = 1280, kLargestH = 800;

// Bounds only the size: x and y may be negative, as on a monitor left of the main one.
bool Plausible(const WindowRect& r) { return r.w >= kSmallestSide && r.h >= kSmallestSide && r.w <= 20000 && r.h <= 20000; }

// Centres the outer window, borders included, then steps in by the left and top borders to reach
// the client corner.
WindowRect Centred(int w, int h, const WindowRect& usable, const FrameBorders& frame) {
    const int outerW = w + frame.left + frame.right, outerH = h + frame.top + frame.bottom;
    return {usable.x + (usable.w - outerW) / 2 + frame.left, usable.y + (usable.h - outerH) / 2 + frame.top, w, h};
}

std::optional<int> Member(const JsonNode* o, const char* name) {
    const JsonNode* n = o ? o->Find(name) : nullptr;
    if (!n || n->type() != JsonNode::Type::Number) return std::nullopt;
    const double v = n->Number();
    // Checked before the cast, since converting a double that does not fit an int is undefined.
    if (v < -100000 || v > 100000) return std::nullopt;
    return static_cast<int>(v);
}

std::optional<WindowRect> RectOf(const JsonNode* o) {
    auto x = Member(o, "x"), y = Member(o, "y"), w = Member(o, "w"), h = Member(o, "h");
    if (!x || !y || !w || !h) return std::nullopt;
    return WindowRect{*x, *y, *w, *h};
}

std::string RectText(const WindowRect& r) {
    char b[96];
    std::snprintf(b, sizeof b, "{\"x\": %d, \"y\": %d, \"w\": %d, \"h\": %d}", r.x, r.y, r.w, r.h);
    return b;
}

}  // namespace

std::string WindowState::ToText() const {
    return "{\"window\": " + RectText(window) + ", \"fullscreen\": " + (fullscreen ? "true" : "false") +
           ", \"screen\": " + RectText(screen) + "}\n";
}

std::optional<WindowState> WindowState::FromText(const std::string& text) {
    JsonDocument doc = ParseJson(text);
    if (!doc.ok() || !doc.root || !doc.root->IsObject()) return std::nullopt;
    auto window = RectOf(doc.root->Find("window"));
    auto screen = RectOf(doc.root->Find("screen"));
    if (!window || !screen || !Plausible(*window) || !Plausible(*screen)) return std::nullopt;
    WindowState s;
    s.window = *window;
    s.screen = *screen;
    const JsonNode* fs = doc.root->Find("fullscreen");
    // A missing or wrongly typed flag means windowed; it does not reject the whole state.
    s.fullscreen = fs && fs->type() == JsonNode::Type::Bool && fs->Text() == "true";
    return s;
}

WindowRect FirstWindow(const WindowRect& usable, const FrameBorders& frame) {
    const int roomW = std::max(kSmallestSide, usable.w - frame.left - frame.right);
    const int roomH = std::max(kSmallestSide, usable.h - frame.top - frame.bottom);
    int w = std::min(roomW, kLargestW);
    int h = w * kFirstAspectH / kFirstAspectW;
    // Width is tried first, then height limits it: a 1366x768 area with a 30-point title bar
    // leaves 738, so 1280x800 becomes 1180x738.
    if (h > std::min(roomH, kLargestH)) {
        h = std::min(roomH, kLargestH);
        w = h * kFirstAspectW / kFirstAspectH;
    }
    return Centred(w, h, usable, frame);
}

WindowRect FitInside(WindowRect r, const WindowRect& usable, const FrameBorders& frame) {
    const int roomW = std::max(kSmallestSide, usable.w - frame.left - frame.right);
    const int roomH = std::max(kSmallestSide, usable.h - frame.top - frame.bottom);
    r.w = std::clamp(r.w, kSmallestSide, roomW);
    r.h = std::clamp(r.h, kSmallestSide, roomH);
    const int minX = usable.x + frame.left, maxX = usable.x + usable.w - frame.right - r.w;
    const int minY = usable.y + frame.top, maxY = usable.y + usable.h - frame.bottom - r.h;
    // When the window cannot fit, maxX falls below minX, which std::clamp does not allow; the max
    // then pins the window to the left edge, and likewise to the top.
    r.x = std::clamp(r.x, minX, std::max(minX, maxX));
    r.y = std::clamp(r.y, minY, std::max(minY, maxY));
    return r;
}

WindowPlan PlanWindow(const WindowRect& usable, const FrameBorders& frame, const std::optional<WindowState>& saved,
                      std::optional<WindowRect> asked, bool fullscreenAsked) {
    WindowPlan plan;
    // An asked size cancels a remembered full screen, but not one asked for now.
    plan.fullscreen = fullscreenAsked || (saved && saved->fullscreen && !asked);
    if (asked) {
        // The size asked for is the size drawn (screenshots, tests): only its place is chosen.
        plan.window = Centred(asked->w, asked->h, usable, frame);
        // A window taller than the screen would centre with its title bar above the top: 1920 high
        // in 768 with a 30-point bar gives y = -561, raised to 30.
        plan.window.x = std::max(plan.window.x, usable.x + frame.left);
        plan.window.y = std::max(plan.window.y, usable.y + frame.top);
        return plan;
    }
    if (saved) {
        plan.window = FitInside(saved->window, usable, frame);
        return plan;
    }
    plan.window = FirstWindow(usable, frame);
    return plan;
}

}  // namespace engine
