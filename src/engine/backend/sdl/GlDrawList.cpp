// The renderer's draw list: cameras and canvases turned into passes of
// quads on the CPU, and the hash that tells the loop whether the picture
// changed.
#include "engine/backend/sdl/GlRenderer.h"

#include "engine/backend/sdl/GlApi.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <unordered_set>
#include <utility>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// Each call of Build starts the vertex and pass lists afresh, adds one pass per camera and then a
// last one for the canvases. The Emit methods transform corners on the CPU and append them to the
// shared _verts, while each command keeps its state and the range it owns there. A command's range
// must be contiguous, so its vertices are pushed before anything else is emitted. Once all passes
// stand, Build hashes every command and notes its bounds and opacity. The order of commands
// follows the hierarchy, so later siblings and children come after what they cover.
struct Hasher {
    uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, size_t n) {
        auto* b = static_cast<const uint8_t*>(p);
        for (size_t i = 0; i < n; ++i) {
            h ^= b[i];
            h *= 1099511628211ull;
        }
    }
    // Hashes the object's raw bytes, so T must have no padding, whose stray bytes would change the
    // hash. Values that compare equal but differ in bits, such as 0.0 and -0.0, hash differently.
    template <class T> void Add(const T& v) { Bytes(&v, sizeof v); }
};

// Length of the matrix's first column, the size one local x unit has after the transform. Rotation
// does not change it: a column of (0, 2, 0) still gives 2. The y scale is not looked at.
float ScaleOf(const Matrix4& m) { return glm::length(Vector3(m[0])); }

}  // namespace

// Runs before the emitters choose their own picture, so _MainTex acts as a fallback that a sprite
// or raw texture then replaces. A null material leaves the command's defaults alone.
void GlRenderer::ApplyMaterial(Cmd& cmd, const Material* m) {
    if (!m) return;
    cmd.gray = m->GetFloat("_GrayscaleAmount");
    // Looked up first so that a material without this colour keeps the command's default emissive
    // value.
    if (m->colors().count("_Emissive")) cmd.emissive = m->GetColor("_Emissive");
    cmd.matColor = m->GetColor("_Color");
    cmd.mask = m->GetTexture("_MaskTex");
    if (!cmd.tex && !cmd.text) cmd.tex = m->GetTexture("_MainTex");
}

// Takes the rectangle in local units and stores transformed corners, which is why quads under
// different matrices can still share one draw. `base` is a copy, so the caller can reuse its
// command for further quads.
void GlRenderer::EmitQuad(Pass& p, const Matrix4& m, Rect l, Rect uv, Color c, Cmd base) {
    Vector3 corners[4] = {{l.xMin(), l.yMin(), 0}, {l.xMin(), l.yMax(), 0}, {l.xMax(), l.yMax(), 0}, {l.xMax(), l.yMin(), 0}};
    Vector2 uvs[4] = {{uv.xMin(), uv.yMin()}, {uv.xMin(), uv.yMax()}, {uv.xMax(), uv.yMax()}, {uv.xMax(), uv.yMin()}};
    base.first = static_cast<int>(_verts.size());
    base.count = 6;
    // Two triangles over the corners bottom-left, top-left, top-right and bottom-right, sharing
    // the diagonal from the first to the third. The vertices are written out six times because the
    // draw uses no index list.
    for (int i : {0, 1, 2, 0, 2, 3}) {
        Vector4 w = m * Vector4(corners[i], 1);
        _verts.push_back({w.x, w.y, w.z, uvs[i].x, uvs[i].y, c.r, c.g, c.b, c.a});
    }
    // Consecutive quads with the same state share one draw, opaque ones
    // apart from translucent ones: an opaque draw needs no blending.
    if (!p.cmds.empty()) {
        Cmd& last = p.cmds.back();
        // Joining needs the new quad to start exactly where the last command ends: a command at 0
        // with 6 vertices takes a quad at 6 and grows to 12. A quad with a text picture always
        // gets its own command. A new state field in Cmd that affects drawing must be compared
        // here too, or quads that differ in it would be merged.
        if (last.first + last.count == base.first && (_verts[last.first].a >= 1) == (c.a >= 1) &&
            last.tex == base.tex && last.text == base.text && !base.text &&
            last.gray == base.gray && last.emissive == base.emissive && last.matColor == base.matColor &&
            last.mask == base.mask && last.clip == base.clip && last.cx == base.cx && last.cy == base.cy &&
            last.cw == base.cw && last.ch == base.ch) {
            last.count += 6;
            return;
        }
    }
    p.cmds.push_back(base);
}

// ---- canvases ------------------------------------------------------------

// One graphic of a canvas as quads of the canvas pass, inside the mask's
// rectangle when `clip` is set.
void GlRenderer::EmitGraphic(Graphic* g, bool clip, Rect cr) {
    auto* rt = g->rectTransform();
    if (!rt) return;
    Color col = g->EffectiveColor();
    // Only this graphic is dropped when fully transparent; BuildNode still visits the children.
    if (col.a <= 0) return;
    const Matrix4 m = rt->layoutToWorld();
    const Rect r = rt->rect();
    Cmd base;
    if (clip) {
        base.clip = true;
        // Rounds outward to whole pixels so that a partly covered edge pixel stays inside: 10.3 to
        // 20.2 becomes start 10 and width 21 - 10 = 11.
        base.cx = static_cast<int>(std::floor(cr.x));
        base.cy = static_cast<int>(std::floor(cr.y));
        base.cw = std::max(0, static_cast<int>(std::ceil(cr.xMax())) - base.cx);
        base.ch = std::max(0, static_cast<int>(std::ceil(cr.yMax())) - base.cy);
    }
    ApplyMaterial(base, g->material.get());
    if (auto* text = dynamic_cast<Text*>(g)) {
        EmitText(*text, m, r, col, base);
        return;
    }
    if (auto* raw = dynamic_cast<RawImage*>(g)) {
        // Without a texture of its own, the raw image shows the material's _MainTex, which
        // ApplyMaterial may have set above.
        base.tex = raw->texture ? raw->texture : base.tex;
        EmitQuad(*_ui, m, r, raw->uvRect, col, base);
        return;
    }
    if (auto* img = dynamic_cast<Image*>(g)) EmitImage(*img, m, r, col, base);
}

// A text as its laid-out picture, placed by its alignment on whole pixels.
void GlRenderer::EmitText(Text& text, const Matrix4& m, const Rect& r, Color col, Cmd base) {
    float s = ScaleOf(m);
    if (s <= 0) return;
    TextRequest req;
    req.fontFile = text.fontOrDefault().filePath;
    // The text is rasterised at its size on screen, not its local size, so a scaled canvas does
    // not stretch glyphs. Size 20 at scale 1.5 asks for 30 pixels, and never less than 1.
    req.pixelSize = std::max(1, static_cast<int>(std::lround(text.EffectiveFontSize() * s)));
    req.style = static_cast<int>(text.fontStyle);  // Bold=1, Italic=2 match the TTF bits
    req.wrapWidth = text.wordWrap() ? r.width * s : 0;
    req.lineSpacing = text.lineSpacing;
    int a = static_cast<int>(text.alignment);
    // The alignment counts left to right within rows from top to bottom: value 5 gives 5 % 3 = 2
    // (right) and, below, 5 / 3 = 1 (middle).
    req.align = a % 3;
    req.text = text.text;
    TextPicture* pic = _text.Get(req, _frame);
    if (!pic) return;
    base.text = pic;
    // The picture is measured in screen pixels; dividing by the scale brings it back to the local
    // units of `r`.
    float pw = pic->width / s, ph = pic->height / s;
    float x = req.align == 0 ? r.xMin() : req.align == 1 ? r.x + (r.width - pw) * 0.5f : r.xMax() - pw;
    int va = a / 3;
    float y = va == 0 ? r.yMax() - ph : va == 1 ? r.y + (r.height - ph) * 0.5f : r.yMin();
    // Whole pixels keep glyphs sharp.
    Vector4 w = m * Vector4(x, y, 0, 1);
    // The shift is found on screen and divided by the scale to apply it locally: a corner at 100.3
    // with scale 2 moves x by -0.15 and lands on 100. This holds for an evenly scaled matrix
    // without rotation.
    x += (std::round(w.x) - w.x) / s;
    y += (std::round(w.y) - w.y) / s;
    Rect q{x, y, pw, ph};
    Rect uv{0, 1, 1, -1};  // picture rows run top-down
    // Half a unit of tolerance keeps rounding in the picture's height from cutting a text that
    // fits.
    if (text.verticalOverflow == VerticalWrapMode::Truncate && ph > r.height + 0.5f) {
        float top = std::min(q.yMax(), r.yMax()), bottom = std::max(q.yMin(), r.yMin());
        // Fractions of the picture measured down from its top. With a 100 high picture at the top
        // of a 60 high rectangle, v0 is 0 and v1 is 0.6, so the upper 60 percent is drawn at its
        // own size.
        float v0 = (q.yMax() - top) / ph, v1 = (q.yMax() - bottom) / ph;
        q = {x, bottom, pw, top - bottom};
        uv = {0, v1, 1, v0 - v1};
    }
    EmitQuad(*_ui, m, q, uv, col, base);
}

// An image's sprite: kept to its aspect when asked, filled or sliced by its type.
void GlRenderer::EmitImage(Image& img, const Matrix4& m, Rect r, Color col, Cmd base) {
    const Sprite* sp = img.activeSprite();
    Rect uv{0, 0, 1, 1};
    if (sp && sp->texture && sp->texture->width() > 0) {
        base.tex = sp->texture;
        float tw = static_cast<float>(sp->texture->width()), th = static_cast<float>(sp->texture->height());
        // Pixels of the sheet turned into fractions: a sprite 32 wide at x 64 in a 256 wide
        // texture gets u 0.25 and width 0.125.
        uv = {sp->rect.x / tw, sp->rect.y / th, sp->rect.width / tw, sp->rect.height / th};
    }
    if (img.preserveAspect && sp && sp->rect.width > 0 && sp->rect.height > 0) {
        float ar = sp->rect.width / sp->rect.height;
        // Shrinks the longer side and centres the result. A 2:1 sprite in a 100 by 100 rectangle
        // becomes 100 by 50, moved up by 25. This comes before filling and slicing, so both work
        // on the fitted rectangle.
        if (r.width / r.height > ar) {
            float w = r.height * ar;
            r = {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
        } else {
            float h = r.width / ar;
            r = {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
        }
    }
    if (img.type == Image::Type::Filled) {
        EmitFilled(img, m, r, uv, col, base);
        return;
    }
    if (img.type == Image::Type::Sliced && sp && (sp->border.x + sp->border.y + sp->border.z + sp->border.w) > 0) {
        EmitSliced(*sp, m, r, col, base);
        return;
    }
    EmitQuad(*_ui, m, r, uv, col, base);
}

// A filled image: the filled part of a bar, or a fan from the centre.
void GlRenderer::EmitFilled(const Image& img, const Matrix4& m, Rect r, Rect uv, Color col, Cmd base) {
    float f = Mathf::Clamp01(img.fillAmount);
    if (f <= 0) return;
    if (img.fillMethod == Image::FillMethod::Horizontal || img.fillMethod == Image::FillMethod::Vertical) {
        int ax = img.fillMethod == Image::FillMethod::Horizontal ? 0 : 1;
        bool fromEnd = img.fillOrigin == 1;
        // Pointers to the chosen axis let one piece of arithmetic serve both directions. They
        // point into the by-value `r` and `uv`, so the caller's rectangles stay unchanged.
        float* rp = ax == 0 ? &r.x : &r.y;
        float* rs = ax == 0 ? &r.width : &r.height;
        float* up = ax == 0 ? &uv.x : &uv.y;
        float* us = ax == 0 ? &uv.width : &uv.height;
        // The start must move while the sizes are still full. With width 100 and fill 0.25 from
        // the end, x moves by 75 and the width then becomes 25. The texture coordinates change
        // alike, so the picture is cut, not squeezed.
        if (fromEnd) {
            *rp += *rs * (1 - f);
            *up += *us * (1 - f);
        }
        *rs *= f;
        *us *= f;
        EmitQuad(*_ui, m, r, uv, col, base);
        return;
    }
    // Radial: a fan from the centre, clockwise from the top.
    const int steps = 64;
    // The number of triangles grows with the filled part, so each spans at most 1/64 of a turn: a
    // fill of 0.3 gives ceil(19.2) = 20.
    int n = std::max(1, static_cast<int>(std::ceil(steps * f)));
    Vector2 c{r.x + r.width / 2, r.y + r.height / 2};
    auto edge = [&](float t) {
        // `t` is a share of a full turn: 0 points up, and 0.25 clockwise gives angle 0, pointing
        // right.
        float ang = Mathf::PI / 2 - (img.fillClockwise ? 1 : -1) * t * 2 * Mathf::PI;
        Vector2 d{std::cos(ang), std::sin(ang)};
        // Distance along the ray to the first side it meets, which keeps the fan's rim on the
        // rectangle rather than on a circle. The huge value stands in for a side that the ray runs
        // parallel to, avoiding a division by zero.
        float k = std::min(std::fabs(d.x) > 1e-6f ? (r.width / 2) / std::fabs(d.x) : 1e9f,
                           std::fabs(d.y) > 1e-6f ? (r.height / 2) / std::fabs(d.y) : 1e9f);
        return c + d * k;
    };
    base.first = static_cast<int>(_verts.size());
    base.count = 0;
    auto push = [&](Vector2 pt) {
        Vector4 w = m * Vector4(pt, 0, 1);
        float u = uv.x + (pt.x - r.x) / r.width * uv.width, v = uv.y + (pt.y - r.y) / r.height * uv.height;
        _verts.push_back({w.x, w.y, w.z, u, v, col.r, col.g, col.b, col.a});
        ++base.count;
    };
    for (int i = 0; i < n; ++i) {
        push(c);
        push(edge(f * i / n));
        push(edge(f * (i + 1) / n));
    }
    // Added directly, since the fan is not made of six-vertex quads. A following quad with the
    // same state can still join it through EmitQuad.
    _ui->cmds.push_back(base);
}

// A sliced sprite: its corners kept at their size, its edges and middle stretched.
void GlRenderer::EmitSliced(const Sprite& sp, const Matrix4& m, const Rect& r, Color col, const Cmd& base) {
    float tw = static_cast<float>(sp.texture->width()), th = static_cast<float>(sp.texture->height());
    Vector4 b = sp.border;  // left, bottom, right, top in pixels = units
    // Shrinks all borders by one factor when they do not fit: left and right of 30 each in a width
    // of 40 give 40 / 60, so each is drawn 20 wide and the middle vanishes. The texture
    // coordinates below keep the full borders, so corners scale down instead of being cut.
    float k = std::min({1.0f, r.width / std::max(1.0f, b.x + b.z), r.height / std::max(1.0f, b.y + b.w)});
    float xs[4] = {r.xMin(), r.xMin() + b.x * k, r.xMax() - b.z * k, r.xMax()};
    float ys[4] = {r.yMin(), r.yMin() + b.y * k, r.yMax() - b.w * k, r.yMax()};
    float us[4] = {sp.rect.xMin() / tw, (sp.rect.xMin() + b.x) / tw, (sp.rect.xMax() - b.z) / tw, sp.rect.xMax() / tw};
    float vs[4] = {sp.rect.yMin() / th, (sp.rect.yMin() + b.y) / th, (sp.rect.yMax() - b.w) / th, sp.rect.yMax() / th};
    // The nine pieces share state and colour, so EmitQuad folds them into a single draw of 54
    // vertices.
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            EmitQuad(*_ui, m, {xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]},
                     {us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]}, col, base);
}

// `cr` has meaning only while `clip` is true. Both are passed by value, so a mask narrows the area
// for its own subtree and leaves its siblings alone.
void GlRenderer::BuildNode(GameObject* go, bool clip, Rect cr) {
    if (!go->activeSelf()) return;
    auto* mask = go->GetComponent<Mask>();
    bool masking = mask && mask->enabled();
    for (auto& c : go->components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (!g || !g->enabled() || g->IsDestroyRequested()) continue;
        // A mask that hides its graphic still clips its children, because the clipping below does
        // not depend on anything being drawn.
        if (masking && !mask->showMaskGraphic) continue;
        if (dynamic_cast<RectMask2D*>(mask) && masking && g->color.a <= 0) continue;
        EmitGraphic(g, clip, cr);
    }
    if (masking)
        if (auto* rt = dynamic_cast<RectTransform*>(go->transform())) {
            Rect w = rt->worldRect();
            if (clip) {
                // Nested masks intersect: 0 to 100 with 50 to 150 leaves 50 to 100. Masks that do
                // not meet give a size of zero with `clip` still set, which hides the content
                // instead of leaving it unclipped.
                float x0 = std::max(w.x, cr.x), y0 = std::max(w.y, cr.y);
                float x1 = std::min(w.xMax(), cr.xMax()), y1 = std::min(w.yMax(), cr.yMax());
                w = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
            }
            clip = true;
            cr = w;
        }
    // Children come after the node's own graphics, so they are painted over them, and they are the
    // first to see the narrowed rectangle.
    for (auto& ch : go->children()) BuildNode(ch.get(), clip, cr);
}

void GlRenderer::BuildCanvas(Canvas& canvas) {
    if (canvas.renderMode == RenderMode::WorldSpace) {
        // The flag belongs to the renderer, not to the canvas: one warning is logged, and further
        // world-space canvases are then skipped silently.
        if (!_reportedWorldCanvas) {
            _reportedWorldCanvas = true;
            Log::Warning("World-space canvases are not drawn ('" + canvas.gameObject()->name + "')");
        }
        return;
    }
    BuildNode(canvas.gameObject(), false, {});
}

// ---- cameras ---------------------------------------------------------------

void GlRenderer::BuildCameraPass(Camera& cam, Pass& pass) {
    pass.camera = &cam;
    pass.target = cam.targetTexture;
    pass.viewProj = cam.projectionMatrix() * cam.worldToCameraMatrix();
    int fw = cam.targetTexture ? cam.targetTexture->width() : _w;
    int fh = cam.targetTexture ? cam.targetTexture->height() : _h;
    // The camera's rectangle is a fraction of its target, either the texture or the frame: x 0.5
    // of 1080 starts at pixel 540.
    pass.vx = static_cast<int>(std::lround(cam.rect.x * fw));
    pass.vy = static_cast<int>(std::lround(cam.rect.y * fh));
    pass.vw = cam.pixelWidth();
    pass.vh = cam.pixelHeight();
    // A skybox camera is cleared to its plain background colour, like a solid one.
    pass.clearColor = cam.clearFlags == CameraClearFlags::SolidColor || cam.clearFlags == CameraClearFlags::Skybox;
    pass.clearDepth = cam.clearFlags != CameraClearFlags::Nothing;
    pass.background = cam.backgroundColor;
    std::vector<Scene*> scenes = {SceneManager::GetActiveScene()};
    // The comparison keeps objects from being collected, and drawn, twice when the persistent
    // scene is itself the active one.
    if (SceneManager::DontDestroyScene() != scenes[0]) scenes.push_back(SceneManager::DontDestroyScene());
    std::vector<Renderer*> renderers;
    // Renderers of active objects in hierarchy order (no per-node vectors: this runs every frame).
    struct Walk {
        static void Collect(GameObject* go, std::vector<Renderer*>& out) {
            // An inactive object ends the walk here, so its whole subtree is left out. Whether a
            // renderer is enabled is checked later, in the loop that emits.
            if (!go->activeSelf()) return;
            for (auto& c : go->components())
                if (auto* r = dynamic_cast<Renderer*>(c.get())) out.push_back(r);
            for (auto& ch : go->children()) Collect(ch.get(), out);
        }
    };
    for (Scene* s : scenes)
        for (auto& root : s->rootObjects()) Walk::Collect(root.get(), renderers);
    for (Renderer* rd : renderers) {
        if (!rd->enabled() || rd->IsDestroyRequested() || !cam.CullsLayer(rd->gameObject()->layer)) continue;
        const Matrix4 m = rd->transform()->localToWorldMatrix();
        Cmd base;
        ApplyMaterial(base, rd->material.get());
        if (auto* sr = dynamic_cast<SpriteRenderer*>(rd)) {
            EmitSprite(pass, *sr, m, base);
        } else if (auto* lr = dynamic_cast<LineRenderer*>(rd)) {
            EmitLine(pass, *lr, m, base);
        } else if (auto* tm = dynamic_cast<TextMesh*>(rd)) {
            // Renderers that match none of these branches draw nothing. The last branch needs both
            // a MeshRenderer and a MeshFilter that holds a mesh.
            EmitTextMesh(pass, *tm, m, base);
        } else if (auto* mf = rd->GetComponent<MeshFilter>(); mf && mf->mesh && dynamic_cast<MeshRenderer*>(rd)) {
            EmitMesh(pass, *mf->mesh, m, base);
        }
    }
}

// A sprite in the world: its rectangle around its pivot, flipped as asked.
void GlRenderer::EmitSprite(Pass& pass, const SpriteRenderer& sr, const Matrix4& m, Cmd base) {
    const Sprite* sp = sr.sprite.get();
    if (!sp || !sp->texture) return;
    base.tex = sp->texture;
    float tw = static_cast<float>(sp->texture->width()), th = static_cast<float>(sp->texture->height());
    // Pixels become world units: 200 pixels at 100 per unit are 2 units wide, and a pivot of 0.5
    // places them from -1 to 1.
    float w = sp->rect.width / sp->pixelsPerUnit, h = sp->rect.height / sp->pixelsPerUnit;
    Rect l{-sp->pivot.x * w, -sp->pivot.y * h, w, h};
    Rect uv{sp->rect.x / tw, sp->rect.y / th, sp->rect.width / tw, sp->rect.height / th};
    // Starts at the far edge and runs backwards: u 0.25 with width 0.5 becomes 0.75 with width
    // -0.5. The rectangle itself stays, so flipping does not move the sprite about its pivot.
    if (sr.flipX) uv = {uv.xMax(), uv.y, -uv.width, uv.height};
    if (sr.flipY) uv = {uv.x, uv.yMax(), uv.width, -uv.height};
    EmitQuad(pass, m, l, uv, sr.color, base);
}

// A line as a strip of quads, its width and colour running from start to end.
void GlRenderer::EmitLine(Pass& pass, const LineRenderer& lr, const Matrix4& m, Cmd base) {
    auto pts = lr.positions();
    // `pts` is a copy, so closing the loop by repeating the first point does not alter the line
    // renderer.
    if (lr.loop && pts.size() > 2) pts.push_back(pts.front());
    if (pts.size() < 2) return;
    base.first = static_cast<int>(_verts.size());
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        Vector3 a = lr.useWorldSpace ? pts[i] : Vector3(m * Vector4(pts[i], 1));
        Vector3 b = lr.useWorldSpace ? pts[i + 1] : Vector3(m * Vector4(pts[i + 1], 1));
        // Progress counts points, not distance: three points give 0, 0.5 and 1 however far apart
        // they are.
        float t0 = static_cast<float>(i) / (pts.size() - 1), t1 = static_cast<float>(i + 1) / (pts.size() - 1);
        float w0 = Mathf::LerpUnclamped(lr.startWidth, lr.endWidth, t0) * lr.widthMultiplier * 0.5f;
        float w1 = Mathf::LerpUnclamped(lr.startWidth, lr.endWidth, t1) * lr.widthMultiplier * 0.5f;
        Color c0 = glm::mix(lr.startColor, lr.endColor, t0), c1 = glm::mix(lr.startColor, lr.endColor, t1);
        // The line is widened in the xy plane only. A segment with no extent there, such as a
        // repeated point or one running along z, has no normal and is skipped before the division.
        Vector2 d = Vector2(b - a);
        float len = glm::length(d);
        if (len <= 0) continue;
        Vector3 n{-d.y / len, d.x / len, 0};
        Vtx q[4] = {{a.x - n.x * w0, a.y - n.y * w0, a.z, 0, 0, c0.r, c0.g, c0.b, c0.a},
                    {a.x + n.x * w0, a.y + n.y * w0, a.z, 0, 1, c0.r, c0.g, c0.b, c0.a},
                    {b.x + n.x * w1, b.y + n.y * w1, b.z, 1, 1, c1.r, c1.g, c1.b, c1.a},
                    {b.x - n.x * w1, b.y - n.y * w1, b.z, 1, 0, c1.r, c1.g, c1.b, c1.a}};
        for (int k : {0, 1, 2, 0, 2, 3}) _verts.push_back(q[k]);
    }
    base.count = static_cast<int>(_verts.size()) - base.first;
    if (base.count > 0) pass.cmds.push_back(base);
}

// A text in the world: its laid-out picture placed by its anchor.
void GlRenderer::EmitTextMesh(Pass& pass, const TextMesh& tm, const Matrix4& m, Cmd base) {
    TextRequest req;
    req.fontFile = tm.font ? tm.font->filePath : Font::Default()->filePath;
    // The pixel size only sets how finely the text is rasterised, as the matrix plays no part in
    // it. Unlike canvas text, the result is not snapped to whole pixels.
    req.pixelSize = tm.fontSize > 0 ? tm.fontSize : 13;
    req.lineSpacing = tm.lineSpacing;
    req.align = static_cast<int>(tm.alignment);
    req.text = tm.text;
    TextPicture* pic = _text.Get(req, _frame);
    if (!pic) return;
    base.text = pic;
    // A tenth of the character size per picture pixel: at size 1, a picture 200 pixels wide is 20
    // units wide.
    float k = tm.characterSize * 0.1f;
    float w = pic->width * k, h = pic->height * k;
    int a = static_cast<int>(tm.anchor);
    // Anchors count along rows from the top: 0 gives x 0 and y -h, so the text hangs below and
    // right of the origin, and 4 centres it.
    float x = -(a % 3) * 0.5f * w, y = -(2 - a / 3) * 0.5f * h;
    EmitQuad(pass, m, {x, y, w, h}, {0, 1, 1, -1}, tm.color, base);
}

// A mesh's triangles, with its texture coordinates and colours where it has them.
void GlRenderer::EmitMesh(Pass& pass, const Mesh& mesh, const Matrix4& m, Cmd base) {
    base.first = static_cast<int>(_verts.size());
    for (int idx : mesh.triangles) {
        if (idx < 0 || idx >= mesh.vertexCount()) continue;
        Vector4 w = m * Vector4(mesh.vertices[idx], 1);
        // Coordinates and colours may be missing or shorter than the vertex list; such vertices
        // get (0, 0) and white.
        Vector2 uv = idx < static_cast<int>(mesh.uv.size()) ? mesh.uv[idx] : Vector2(0);
        Color c = idx < static_cast<int>(mesh.colors.size()) ? mesh.colors[idx] : Colors::white;
        _verts.push_back({w.x, w.y, w.z, uv.x, uv.y, c.r, c.g, c.b, c.a});
    }
    base.count = static_cast<int>(_verts.size()) - base.first;
    if (base.count > 0) pass.cmds.push_back(base);
}

uint64_t GlRenderer::Build() {
    ++_frame;
    _passes.clear();
    _verts.clear();
    // Must precede the canvas walk, which reads the rectangles of the laid-out elements.
    Canvas::ForceUpdateCanvases();
    for (Camera* cam : Camera::allCameras()) {
        _passes.emplace_back();
        BuildCameraPass(*cam, _passes.back());
    }
    _passes.emplace_back();
    // Taken only after the last pass is added, because growing the list could move its elements
    // and leave this pointer dangling.
    _ui = &_passes.back();
    // One canvas unit is one frame pixel, with the origin at the bottom left. The clip rectangles
    // and whole-pixel text placement rely on this.
    _ui->viewProj = glm::ortho(0.0f, static_cast<float>(_w), 0.0f, static_cast<float>(_h), -10000.0f, 10000.0f);
    _ui->vw = _w;
    _ui->vh = _h;
    for (Canvas* c : Canvas::RootCanvasesInOrder()) BuildCanvas(*c);

    // Per-command hashes and bounds; cameras hash as a whole.
    Hasher all, cams;
    all.Add(_w);
    all.Add(_h);
    for (auto& p : _passes) {
        bool isUi = &p == _ui;
        Hasher ph;
        ph.Add(p.viewProj);
        ph.Add(p.background);
        ph.Add(p.vx);
        ph.Add(p.vy);
        ph.Add(p.vw);
        ph.Add(p.vh);
        ph.Add(p.target.get());
        for (auto& c : p.cmds) {
            Hasher h;
            // The vertices already hold transformed positions, texture coordinates and colours, so
            // movement and tint reach the hash through them.
            h.Bytes(&_verts[c.first], static_cast<size_t>(c.count) * sizeof(Vtx));
            h.Add(c.count);
            h.Add(c.tex.get());
            if (c.tex) {
                // The pointer alone would miss new content in the same texture, so its version is
                // hashed as well.
                uint64_t v = c.tex->version();
                h.Add(v);
            }
            if (c.mask) {
                uint64_t v = c.mask->version();
                h.Add(v);
            }
            h.Add(c.gray);
            h.Add(c.emissive);
            h.Add(c.matColor);
            h.Add(c.mask.get());
            h.Add(c.clip);
            h.Add(c.cx);
            h.Add(c.cy);
            h.Add(c.cw);
            h.Add(c.ch);
            // Taken just before the text picture is added: two commands with the same shapeHash
            // but different hashes differ only in which picture they show.
            c.shapeHash = h.h;
            h.Add(c.text);
            c.hash = h.h;
            ph.Add(c.hash);
            float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
            float u0 = 1e30f, v0 = 1e30f, u1 = -1e30f, v1 = -1e30f;
            for (int i = c.first; i < c.first + c.count; ++i) {
                const Vtx& t = _verts[i];
                x0 = std::min(x0, t.x);
                y0 = std::min(y0, t.y);
                x1 = std::max(x1, t.x);
                y1 = std::max(y1, t.y);
                u0 = std::min(u0, t.u);
                v0 = std::min(v0, t.v);
                u1 = std::max(u1, t.u);
                v1 = std::max(v1, t.v);
            }
            // In the pass's own coordinates before viewProj, which for the canvas pass are pixels.
            // An empty command gets an empty rectangle instead of the inverted starting limits.
            c.bounds = c.count ? Rect{x0, y0, x1 - x0, y1 - y0} : Rect{};
            c.reduction = isUi && c.count ? ReductionFor(c, u1 - u0, v1 - v0) : 0;
            c.opaqueVertices = true;
            for (int i = c.first; i < c.first + c.count && c.opaqueVertices; ++i) c.opaqueVertices = _verts[i].a >= 1;
            // White implies opaque here, so one translucent vertex clears both flags. Each scan
            // stops at the first vertex that fails.
            c.whiteVertices = c.opaqueVertices;
            for (int i = c.first; i < c.first + c.count && c.whiteVertices; ++i)
                c.whiteVertices = _verts[i].r == 1 && _verts[i].g == 1 && _verts[i].b == 1;
        }
        // The canvas pass stays out of this sum, so _camHash holds still when only canvases
        // change.
        if (!isUi) cams.Add(ph.h);
        all.Add(ph.h);
    }
    _camHash = cams.h;
    for (const TextRasterizer::Evicted& t : _text.Evict(_frame, kTextCacheBytes)) {
        // Called only when a picture is really evicted, and before KeepSpare takes it over.
        if (beforeGl) beforeGl();
        KeepSpare(t);
    }
    if (stageUploads) StageUploads();
    return all.h;
}

}  // namespace engine
