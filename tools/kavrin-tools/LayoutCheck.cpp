/*
 * Looks at the user interface as it stands and returns what a player would stumble over, each
 * finding with a rule name, the object's path and a detail. CheckLayout works from rectangles and
 * hit tests: it gathers the controls that can be pressed and the visible texts, then holds them
 * against each other, the masks, the panels and the screen's edge. CheckContrast works from
 * pixels: it has the screen drawn with its texts and again without them, and compares the two.
 * Both update the canvases before they read a rectangle. DrawnPixels reads such a drawing from the
 * SDL backend.
 */
#include "LayoutCheck.h"

#include <algorithm>
#include <cmath>
#include <cctype>
#include <cstdio>
#include <map>
#include <optional>

#include "ObjectPath.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Engine.h"
#include "engine/input/VirtualInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Look.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace kavrin::tools {

namespace {

using engine::Rect;

constexpr float kSlack = 1.0f;  // pixels of rounding forgiven everywhere

std::string Num(float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.0f", static_cast<double>(v));
    return b;
}
std::string Box(const Rect& r) { return Num(r.width) + "x" + Num(r.height) + " at " + Num(r.x) + "," + Num(r.y); }

// Climbs from the parent of `b`, so an object does not count as its own ancestor.
bool IsAncestor(const engine::GameObject* a, const engine::GameObject* b) {
    for (engine::Transform* p = b->transform()->parent(); p; p = p->parent())
        if (p->gameObject() == a) return true;
    return false;
}

// Sizes stop at zero, so rectangles that lie apart give an empty one: spans 0 to 10 and 20 to 30
// meet in a width of max(0, 10 - 20) = 0.
Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}
// The shared part must exceed kSlack both ways, so neighbours with a common edge, or a strip of
// one pixel, do not overlap.
bool Overlaps(const Rect& a, const Rect& b) {
    Rect i = Intersect(a, b);
    return i.width > kSlack && i.height > kSlack;
}
// A negative `by` shrinks the rectangle, which is how the padding inside a control or panel is
// tested.
Rect Grown(const Rect& r, float by) { return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by}; }
bool Inside(const Rect& inner, const Rect& outer, float slack) {
    return inner.xMin() >= outer.xMin() - slack && inner.xMax() <= outer.xMax() + slack &&
           inner.yMin() >= outer.yMin() - slack && inner.yMax() <= outer.yMax() + slack;
}

// The part of an element left visible by the clipping masks above it.
Rect Clipped(const engine::GameObject* go, Rect r) {
    // The climb goes on past the first mask, because nested masks each take their share. It starts
    // at the parent, so a mask on the element itself does not count.
    for (engine::Transform* p = go->transform()->parent(); p; p = p->parent())
        if (auto* m = p->gameObject()->GetComponent<engine::Mask>(); m && m->enabled())
            if (auto* rt = dynamic_cast<engine::RectTransform*>(p)) r = Intersect(r, rt->worldRect());
    return r;
}

// Drawing order of every object under the root canvases (later is on top).
std::map<const engine::GameObject*, int> DrawOrder() {
    // Walks each tree depth first, a parent before its children. Children are pushed last to first
    // so that the first is popped first: a root with A (holding A1) and B numbers them 0, 1, 2, 3.
    // The count runs on from one canvas to the next, so objects of different canvases can be
    // compared.
    std::map<const engine::GameObject*, int> order;
    int n = 0;
    std::vector<engine::Transform*> stack;
    for (engine::Canvas* c : engine::Canvas::RootCanvasesInOrder()) {
        stack.push_back(c->transform());
        while (!stack.empty()) {
            engine::Transform* t = stack.back();
            stack.pop_back();
            order[t->gameObject()] = n++;
            for (int i = t->childCount() - 1; i >= 0; --i) stack.push_back(t->GetChild(i));
        }
    }
    return order;
}

// Only the centre of the rectangle is tested, so something that covers just a corner goes
// unnoticed.
engine::GameObject* TopmostAt(Rect r) { return engine::VirtualInput::TopmostAt({r.x + r.width / 2, r.y + r.height / 2}); }

// The object hit may be a label or picture inside the control, so its parents are tried as well.
// When nothing is hit the answer is no.
bool Reaches(const engine::GameObject* control, Rect r) {
    for (engine::GameObject* g = TopmostAt(r); g; g = g->transform()->parent() ? g->transform()->parent()->gameObject() : nullptr)
        if (g == control) return true;
    return false;
}

struct Control {
    engine::Selectable* s;
    Rect rect;     // on the screen
    Rect visible;  // what the masks leave
    bool large;    // a backdrop that catches presses around a dialog
};

struct DrawnText {
    engine::Text* t;
    Rect box;       // where the glyphs are
    Rect rect;      // the element's own rectangle
    float pixels;   // the drawn font size
    float scale;    // screen pixels per canvas unit
};

// Lays the text out the way the renderer does: the font size and wrap width
// in screen pixels, the block aligned in the element's rectangle.
DrawnText Measure(engine::Text* t) {
    DrawnText d{t, {}, {}, 0, 0};
    engine::RectTransform* rt = t->rectTransform();
    Rect local = rt->rect();
    d.rect = rt->worldRect();
    // The scale comes from the rectangle on the screen against the local one: 200 units shown 300
    // pixels wide give 1.5, and a font size of 20 is measured at 30 px. Height stands in when
    // there is no width, and the root canvas's scale factor when there is neither.
    float s = local.width > 0 ? d.rect.width / local.width : (local.height > 0 ? d.rect.height / local.height : 0);
    if (s <= 0 && t->canvas()) s = t->canvas()->rootCanvas()->scaleFactor;
    d.scale = s;
    // Fonts are measured at whole pixels, never below 1.
    int px = std::max(1, static_cast<int>(std::lround(t->EffectiveFontSize() * s)));
    d.pixels = static_cast<float>(px);
    engine::Vector2 size = t->fontOrDefault().Measure(t->text, px, t->wordWrap() ? d.rect.width : 0, t->lineSpacing);
    // The alignment counts in rows of three: the remainder is left, centre, right and the quotient
    // top, middle, bottom. A value of 5 gives ha 2 and va 1, the right edge at middle height. The
    // top is yMax, as y grows upwards here.
    int a = static_cast<int>(t->alignment);
    int ha = a % 3, va = a / 3;
    float x = ha == 0 ? d.rect.xMin() : ha == 1 ? d.rect.x + (d.rect.width - size.x) / 2 : d.rect.xMax() - size.x;
    float y = va == 0 ? d.rect.yMax() - size.y : va == 1 ? d.rect.y + (d.rect.height - size.y) / 2 : d.rect.yMin();
    d.box = {x, y, size.x, size.y};
    return d;
}

// Words rather than a sign or a number (lists repeat their arrows and dashes).
bool Wordy(const std::string& s) {
    // Bytes from 0xC0 up begin a multi-byte UTF-8 character, so each such character counts once
    // and its continuation bytes not at all. "OK" has two letters and does not count as words.
    size_t letters = 0;
    for (unsigned char c : s) letters += std::isalpha(c) || c >= 0xC0 ? 1 : 0;
    return letters >= 3;
}

// An empty string is blank too, as the search finds nothing in it.
bool Blank(const std::string& s) { return s.find_first_not_of(" \t\n") == std::string::npos; }

std::vector<uint32_t> CodePoints(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The first byte tells the length, and an odd byte counts as 1, so the loop moves on in
        // any case. The bytes E4 B8 AD have length 3 and build 0x4, 0x138, 0x4E2D. A sequence cut
        // off by the end of the string is taken as far as it goes.
        size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
        uint32_t cp = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
        for (size_t k = 1; k < n && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += n;
    }
    return out;
}

// Signs that lean on their neighbours (full stops, commas, brackets, quotes).
bool Punctuation(uint32_t cp) {
    // ispunct is asked only below 0x80, which keeps its argument in the range it accepts.
    return cp < 0x80 ? std::ispunct(static_cast<int>(cp)) != 0 : (cp >= 0x3000 && cp <= 0x303F) || (cp >= 0xFF00 && cp <= 0xFF0F) ||
                                                                   (cp >= 0x2010 && cp <= 0x2027);
}

// The line of a Chinese text that holds one character alone, or nothing.
std::optional<std::string> LoneCharacter(const engine::Text* t, int px, float wrap) {
    bool chinese = false;
    // One wide character is enough for the whole text to be judged by this rule.
    for (uint32_t cp : CodePoints(t->text)) chinese = chinese || engine::Font::IsWide(cp);
    if (!chinese) return std::nullopt;
    const std::vector<std::string> lines = t->fontOrDefault().Lines(t->text, px, wrap);
    // A text on a single line leaves nothing alone, even if it is one character long.
    if (lines.size() < 2) return std::nullopt;
    for (const std::string& line : lines) {
        int glyphs = 0;
        // Spaces and punctuation do not count, so a character followed by a full stop still stands
        // alone.
        for (uint32_t cp : CodePoints(line)) glyphs += cp != ' ' && !Punctuation(cp) ? 1 : 0;
        if (glyphs == 1) return line;
    }
    return std::nullopt;
}

}  // namespace

std::vector<LayoutFinding> CheckLayout() {
    engine::Canvas::ForceUpdateCanvases();
    const float W = static_cast<float>(engine::Screen::width), H = static_cast<float>(engine::Screen::height);
    const Rect screen{0, 0, W, H};
    // Limits are set for a 540 x 960 screen and grow with the tighter side. At 1080 x 1920 k is 2,
    // so a control needs 88 px and a text 28 px; at 1080 x 960 k stays 1.
    const float k = std::min(W / 540.0f, H / 960.0f);
    const float minControl = 44 * k, minText = 14 * k, labelPad = 2 * k, minGap = 3 * k;
    std::vector<LayoutFinding> found;
    auto report = [&found](std::string rule, const engine::GameObject* go, std::string detail) {
        found.push_back({std::move(rule), PathOf(go), std::move(detail)});
    };
    std::map<const engine::GameObject*, int> order = DrawOrder();

    std::vector<Control> controls;
    std::vector<engine::Text*> texts;
    for (engine::Canvas* c : engine::Canvas::RootCanvasesInOrder()) {
        for (engine::Selectable* s : c->GetComponentsInChildren<engine::Selectable>(false)) {
            auto* rt = dynamic_cast<engine::RectTransform*>(s->transform());
            if (!s->enabled() || !s->IsInteractable() || !rt) continue;
            Rect r = rt->worldRect();
            Rect v = Intersect(Clipped(s->gameObject(), r), screen);
            // Keeps only what can be pressed now: a control hidden by masks, outside the screen or
            // covered at its centre, say by an open dialog, takes no part in the tests below.
            if (v.width <= kSlack || v.height <= kSlack || !Reaches(s->gameObject(), v)) continue;
            // Judged by the full rectangle, not the visible part. At 540 x 960 the limit is 207360
            // square pixels; a control above it is left out of the size, edge and overlap tests,
            // since others are meant to lie on it.
            controls.push_back({s, r, v, r.width * r.height > 0.4f * W * H});
        }
        for (engine::Text* t : c->GetComponentsInChildren<engine::Text>(false))
            if (t->IsVisible() && !Blank(t->text)) texts.push_back(t);
    }

    for (const Control& c : controls) {
        if (c.large) continue;
        engine::GameObject* go = c.s->gameObject();
        // The shorter side counts: at k = 1 a control of 200 x 40 is too small. Half a pixel is
        // forgiven for rounding.
        if (std::min(c.rect.width, c.rect.height) < minControl - 0.5f)
            report("control-small", go, Box(c.rect) + ", under " + Num(minControl) + " px");
        // (a list's viewport may hide part of an item; the screen's edge may not)
        if (!Inside(Clipped(go, c.rect), screen, kSlack)) report("control-off-screen", go, Box(c.rect));
    }
    for (size_t i = 0; i < controls.size(); ++i)
        for (size_t j = i + 1; j < controls.size(); ++j) {
            // Each pair is looked at once and reported on the control gathered first.
            const Control &a = controls[i], &b = controls[j];
            if (a.large || b.large) continue;
            // A control inside another one overlaps it by design.
            if (IsAncestor(a.s->gameObject(), b.s->gameObject()) || IsAncestor(b.s->gameObject(), a.s->gameObject())) continue;
            // Overlap is tried first, so a pair gets one finding at most. The other test widens
            // `a` by minGap, and Overlaps still wants more than kSlack: at k = 1, controls side by
            // side 1.5 px apart are reported, and those 2.5 px apart are not.
            if (Overlaps(a.visible, b.visible))
                report("control-overlap", a.s->gameObject(), "overlaps " + PathOf(b.s->gameObject()) + " (" +
                                                                 Box(Intersect(a.visible, b.visible)) + ")");
            else if (Overlaps(Grown(a.visible, minGap), b.visible))  // one finger, two controls
                report("control-touch", a.s->gameObject(), "less than " + Num(minGap) + " px from " + PathOf(b.s->gameObject()));
        }

    // The key is the full text, not the shortened quote, so two long texts with the same beginning
    // stay apart.
    std::map<std::string, std::pair<std::string, bool>> seenTexts;  // where, and whether on a control
    for (engine::Text* t : texts) {
        DrawnText d = Measure(t);
        engine::GameObject* go = t->gameObject();
        Rect seen = Clipped(go, d.rect);
        if (seen.width <= kSlack || seen.height <= kSlack) continue;  // scrolled out of its list
        // Under a dialog's shade: not what the players read now.
        if (engine::GameObject* top = TopmostAt(Intersect(d.box, seen)))
            if (order.count(top) && order[top] > order[go] && !IsAncestor(go, top)) continue;
        // At most 40 bytes of the text, never half a character.
        size_t cut = std::min<size_t>(t->text.size(), 40);
        while (cut > 0 && cut < t->text.size() && (static_cast<unsigned char>(t->text[cut]) & 0xC0) == 0x80) --cut;
        const std::string quoted = "\"" + t->text.substr(0, cut) + "\"";
        if (d.pixels < minText - 0.01f)
            report("text-small", go, quoted + " drawn at " + Num(d.pixels) + " px, under " + Num(minText) + " px");
        // A word cut in two where the line ends, a Chinese character left alone on a line.
        if (t->wordWrap()) {
            // The same size and width that Measure used, so lines break here as they do in the
            // measured box. A word that is too wide is tried first, and a lone character is looked
            // for only when there is none.
            const int px = static_cast<int>(d.pixels);
            if (float word = t->fontOrDefault().WidestWord(t->text, px); word > d.rect.width + kSlack)
                report("text-word-broken", go, quoted + " has a word of " + Num(word) + " px in a line of " + Num(d.rect.width));
            else if (auto line = LoneCharacter(t, px, d.rect.width))
                report("text-lone-char", go, quoted + " leaves \"" + *line + "\" alone on a line of " + Num(d.rect.width) + " px");
        }
        // Glyphs too tall for a truncating element are lost and reported as cut; other excess, a
        // truncating element that is only too wide included, is reported as overflow.
        bool wide = d.box.width > d.rect.width + kSlack, tall = d.box.height > d.rect.height + kSlack;
        if (tall && t->verticalOverflow == engine::VerticalWrapMode::Truncate)
            report("text-cut", go, quoted + " needs " + Num(d.box.width) + "x" + Num(d.box.height) + " in " + Box(d.rect));
        else if (wide || tall)
            report("text-overflow", go, quoted + " needs " + Num(d.box.width) + "x" + Num(d.box.height) + " in " + Box(d.rect));
        // From here on the tests use the part of the glyphs that can be seen: first the box, then
        // what truncation leaves, then what the masks leave. The order matters, because a line
        // that is cut away must not be reported at an edge.
        Rect shown = d.box;
        if (t->verticalOverflow == engine::VerticalWrapMode::Truncate) shown = Intersect(shown, d.rect);
        // What a list's viewport hides is scrolled away, not off the screen.
        shown = Clipped(go, shown);
        if (!Inside(shown, screen, kSlack)) report("text-off-screen", go, quoted + " at " + Box(shown));
        // A text keeps a little air inside the control or the panel it sits on...
        engine::Selectable* owner = nullptr;
        const engine::Graphic* panel = nullptr;
        // The climb stops at the first enabled control or visible picture, so at most one of
        // `owner` and `panel` is set. On an object that is both, the control wins. Texts are
        // passed over, and so are pictures with an alpha of 0.05 or less.
        for (engine::Transform* p = go->transform()->parent(); p && !owner && !panel; p = p->parent()) {
            if (auto* s = p->gameObject()->GetComponent<engine::Selectable>(); s && s->enabled()) owner = s;
            else if (auto* g = p->gameObject()->GetComponent<engine::Graphic>();
                     g && !dynamic_cast<engine::Text*>(g) && g->IsVisible() && g->EffectiveColor().a > 0.05f)
                panel = g;  // a picture or a plain panel; a heading's own children may stand outside it
        }
        // The owner is looked up among the gathered controls, so a text whose control was dropped
        // there gets no finding about its edge. The panel is not tried in its place, as none was
        // looked for.
        if (owner) {
            for (const Control& c : controls)
                if (c.s == owner && !c.large && !Inside(shown, Grown(c.rect, -labelPad), 0.5f))
                    report("label-edge", go, quoted + " at " + Box(shown) + " touches the edge of " + Box(c.rect));
        } else if (panel) {
            Rect r = panel->rectTransform()->worldRect();
            // A panel that covers nine tenths of the screen or more is a background, and its edge
            // is left to the screen test above.
            if (r.width * r.height < 0.9f * W * H && !Inside(shown, Grown(r, -labelPad), 0.5f))
                report("text-edge", go, quoted + " at " + Box(shown) + " touches the edge of " + PathOf(panel->gameObject()) + " " + Box(r));
        }
        // A button that repeats the words of a label (or of another button) reads twice.
        if (auto it = seenTexts.find(t->text); it != seenTexts.end() && (owner || it->second.second) && Wordy(t->text))
            report("text-repeated", go, quoted + " also reads at " + it->second.first);
        // Only the first place is kept, and later repeats name it. A heading and a button that
        // both read "Play" are reported in either order; two headings are not, since neither sits
        // on a control.
        if (!seenTexts.count(t->text)) seenTexts[t->text] = {PathOf(go), owner != nullptr};
        // ...and runs into no other one (an overlay that lets every press
        // through, the captions, lies over the controls on purpose).
        bool overlay = false;
        // The climb starts at the text itself, so the tag may stand on it or on a parent.
        for (engine::Transform* p = go->transform(); p && !overlay; p = p->parent()) overlay = p->gameObject()->tag == "Overlay";
        for (const Control& c : controls) {
            if (overlay) break;
            // A text may lie on its own control, and on one that is nested with it in either
            // direction.
            if (c.large || c.s == owner || IsAncestor(c.s->gameObject(), go) || IsAncestor(go, c.s->gameObject())) continue;
            // Only the visible part of the control counts; what a mask hides cannot collide with a
            // text.
            if (Overlaps(shown, c.visible))
                report("text-on-control", go, quoted + " at " + Box(shown) + " runs into " + PathOf(c.s->gameObject()));
        }
    }
    return found;
}

namespace {

engine::Color PixelAt(const ScreenPixels& p, int x, int y) {
    // Rows follow one another with four bytes a pixel: with a width of 100, pixel (2, 1) starts at
    // byte (100 + 2) * 4 = 408.
    const size_t i = (static_cast<size_t>(y) * p.width + x) * 4;
    return {p.rgba[i] / 255.0f, p.rgba[i + 1] / 255.0f, p.rgba[i + 2] / 255.0f, 1};
}

// The largest change in red, green or blue, from 0 to 255. Both pictures must have the same size,
// as one index serves for both.
int Difference(const ScreenPixels& a, const ScreenPixels& b, int x, int y) {
    const size_t i = (static_cast<size_t>(y) * a.width + x) * 4;
    int d = 0;
    for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(static_cast<int>(a.rgba[i + c]) - static_cast<int>(b.rgba[i + c])));
    return d;
}

std::string Hex(engine::Color c) {
    char b[16];
    std::snprintf(b, sizeof b, "#%02x%02x%02x", static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
                  static_cast<int>(std::lround(c.b * 255)));
    return b;
}

// The words of a control that cannot be pressed now, or a text dimmed on
// purpose: no one is meant to read it as it stands.
bool Inactive(const engine::Text* t) {
    // Past the alpha test, the nearest enabled control above the text decides, and the climb ends
    // there. A text on no control counts as active.
    if (t->EffectiveColor().a < 0.6f) return true;
    for (engine::Transform* p = t->transform()->parent(); p; p = p->parent())
        if (auto* s = p->gameObject()->GetComponent<engine::Selectable>(); s && s->enabled()) return !s->IsInteractable();
    return false;
}

}  // namespace

std::vector<LayoutFinding> CheckContrast(const std::function<ScreenPixels()>& draw) {
    engine::Canvas::ForceUpdateCanvases();
    const float W = static_cast<float>(engine::Screen::width), H = static_cast<float>(engine::Screen::height);
    const Rect screen{0, 0, W, H};
    std::map<const engine::GameObject*, int> order = DrawOrder();
    // What the players read now, and where its strokes are.
    struct Read {
        engine::Text* t;
        Rect box;
    };
    std::vector<Read> read;
    // Holds the visible texts that are not judged too. They are hidden together for the second
    // drawing, so the strokes of one text cannot pass for the ground behind another.
    std::vector<engine::Text*> all;
    for (engine::Canvas* c : engine::Canvas::RootCanvasesInOrder())
        for (engine::Text* t : c->GetComponentsInChildren<engine::Text>(false)) {
            if (!t->IsVisible() || Blank(t->text)) continue;
            all.push_back(t);
            DrawnText d = Measure(t);
            engine::GameObject* go = t->gameObject();
            Rect shown = d.box;
            if (t->verticalOverflow == engine::VerticalWrapMode::Truncate) shown = Intersect(shown, d.rect);
            shown = Intersect(Clipped(go, shown), screen);
            // (A line scrolled mostly out of its list is not read there.)
            if (shown.width < 2 || shown.height < std::max(2.0f, 0.6f * std::min(d.box.height, d.rect.height)) || Inactive(t))
                continue;
            // What lies at the text's centre hides it when it is drawn later and is not one of the
            // text's own children.
            if (engine::GameObject* top = TopmostAt(shown))
                if (order.count(top) && order[top] > order[go] && !IsAncestor(go, top)) continue;
            read.push_back({t, shown});
        }
    std::vector<LayoutFinding> found;
    // With nothing to judge, the screen is not drawn at all.
    if (read.empty()) return found;
    const ScreenPixels with = draw();
    std::vector<float> alphas;
    for (engine::Text* t : all) {
        // Each alpha is remembered in the order of `all`, which is how the loop after the second
        // drawing gives it back. `draw` must show the colours as they are at the time of the call,
        // or the two pictures would be the same.
        alphas.push_back(t->color.a);
        t->color.a = 0;
    }
    const ScreenPixels without = draw();
    // Given back before the size test, which may return early, so that the texts do not stay
    // invisible.
    for (size_t i = 0; i < all.size(); ++i) all[i]->color.a = alphas[i];
    // The loops below use one index for both pictures and read four bytes a pixel, so sizes that
    // differ or a buffer that is too short end the check with a single finding.
    if (with.width != without.width || with.height != without.height || with.rgba.size() != without.rgba.size() ||
        with.rgba.size() < static_cast<size_t>(with.width) * with.height * 4)
        return {{"text-contrast", "the screen", "could not be drawn twice alike"}};

    for (const Read& r : read) {
        // Widened to whole pixels, with the upper ends exclusive: a box from 10.3 to 20.2 covers
        // pixels 10 to 20, as x1 is 21. Clamping keeps the indexes inside the picture.
        const int x0 = std::clamp(static_cast<int>(std::floor(r.box.xMin())), 0, with.width - 1);
        const int x1 = std::clamp(static_cast<int>(std::ceil(r.box.xMax())), 0, with.width);
        const int y0 = std::clamp(static_cast<int>(std::floor(r.box.yMin())), 0, with.height - 1);
        const int y1 = std::clamp(static_cast<int>(std::ceil(r.box.yMax())), 0, with.height);
        // Stays 0 when hiding the text changed nothing within its box.
        int most = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) most = std::max(most, Difference(with, without, x, y));
        // The strokes' own pixels: where the text changes the screen most
        // (the edges of a stroke blend into what is behind it).
        std::vector<float> ratios;
        // The colours of the pixel with the highest ratio, kept for the message only; the verdict
        // comes from the median.
        engine::Color ink{0, 0, 0, 1}, ground{0, 0, 0, 1};
        float best = -1;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                // Keeps pixels with at least 60 % of the greatest change, in whole numbers: when
                // `most` is 200, a change of 120 counts (1200 against 1200) and one of 119 does
                // not. Blended edges would otherwise pull the ratio down.
                if (most == 0 || Difference(with, without, x, y) * 10 < most * 6) continue;
                const engine::Color a = PixelAt(with, x, y), b = PixelAt(without, x, y);
                const float ratio = engine::look::ContrastRatio(a, b);
                ratios.push_back(ratio);
                if (ratio > best) best = ratio, ink = a, ground = b;
            }
        // A text that leaves no mark on the screen keeps 1, the ratio of two equal colours, and so
        // is reported unless the limit is that low.
        float ratio = 1;
        if (!ratios.empty()) {
            // The median, so a few odd pixels do not decide. Only the middle element need be in
            // place, hence no full sort; with four ratios it is the third smallest.
            std::nth_element(ratios.begin(), ratios.begin() + static_cast<long>(ratios.size() / 2), ratios.end());
            ratio = ratios[ratios.size() / 2];
        }
        // A thousandth is forgiven, so a ratio that meets the limit but for float rounding passes.
        if (ratio + 1e-3f >= kMinContrast) continue;
        const size_t cut = std::min<size_t>(r.t->text.size(), 40);
        // Byte 40 may lie inside a character. With three-byte characters the last one to begin
        // before it starts at 39, so the cut goes back to 39 and leaves 13 whole ones.
        size_t c = cut;
        while (c > 0 && c < r.t->text.size() && (static_cast<unsigned char>(r.t->text[c]) & 0xC0) == 0x80) --c;
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(ratio));
        found.push_back({"text-contrast", PathOf(r.t->gameObject()),
                         "\"" + r.t->text.substr(0, c) + "\" stands out by " + buf + ":1 (strokes " + Hex(ink) + " on " +
                             Hex(ground) + "), under 4.5:1"});
    }
    return found;
}

ScreenPixels DrawnPixels(engine::SdlBackend& sdl) {
    engine::Canvas::ForceUpdateCanvases();
    // The order matters: canvases, then a fresh drawing, then the read. CheckContrast changes
    // colours between two calls, and the second picture must show the change.
    sdl.Invalidate();
    sdl.Render();
    ScreenPixels p;
    sdl.ReadScreen(p.rgba, p.width, p.height);
    return p;
}

}  // namespace kavrin::tools
