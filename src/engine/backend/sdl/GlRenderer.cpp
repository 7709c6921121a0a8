// The renderer's passes: the frame's draw, only the damaged rectangle when
// little changed, draws hidden under opaque ones left out, each pass drawn
// with the cheapest program that gives its pixels.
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

bool IsWhite(const Color& c) { return c.r == 1 && c.g == 1 && c.b == 1 && c.a == 1; }

// No material effect: no mask, no grey, no glow.
bool IsPlain(const GlRenderer::Cmd& c) {
    return !c.mask && c.gray == 0 && c.emissive.r == 0 && c.emissive.g == 0 && c.emissive.b == 0;
}

}  // namespace

void GlRenderer::Upload(const std::vector<Vtx>& v) {
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(Vtx)), v.data(), GL_STREAM_DRAW);
}

void GlRenderer::Scissor(bool on, int x, int y, int w, int h) {
    if (_scissorDamage) {
        if (!on) {
            x = _dx; y = _dy; w = _dw; h = _dh;
        } else {
            int x1 = std::min(x + w, _dx + _dw), y1 = std::min(y + h, _dy + _dh);
            x = std::max(x, _dx);
            y = std::max(y, _dy);
            w = std::max(0, x1 - x);
            h = std::max(0, y1 - y);
        }
        on = true;
    }
    if (on) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(x, y, w, h);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
}

// What changed since the last Draw, as one screen rectangle (empty: nothing).
Rect GlRenderer::Damage() {
    const auto& now = _ui->cmds;
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    auto add = [&](const Rect& r) {
        if (r.width <= 0 && r.height <= 0) return;
        x0 = std::min(x0, r.x);
        y0 = std::min(y0, r.y);
        x1 = std::max(x1, r.xMax());
        y1 = std::max(y1, r.yMax());
    };
    if (now.size() == _prevUi.size()) {
        // Same length: compare in place (this also catches reordering).
        for (size_t i = 0; i < now.size(); ++i)
            if (now[i].hash != _prevUi[i].hash) {
                Rect part;
                if (AddChangedColumns(now[i], _prevUi[i], part)) {
                    add(part);
                    continue;
                }
                add(now[i].bounds);
                add(_prevUi[i].bounds);
            }
    } else {
        std::unordered_multiset<uint64_t> before, after;
        for (auto& d : _prevUi) before.insert(d.hash);
        for (auto& c : now) after.insert(c.hash);
        for (auto& c : now)
            if (auto it = before.find(c.hash); it != before.end()) before.erase(it);
            else add(c.bounds);
        for (auto& d : _prevUi)
            if (auto it = after.find(d.hash); it != after.end()) after.erase(it);
            else add(d.bounds);
    }
    if (x1 < x0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

// The countdown's seconds change a few columns of its large text each
// second; the rest of it (and what lies around it) need not be repainted.
// Only for one upright quad showing the whole width of a picture of the same
// size in the same place, drawn the same way: then a column of the picture
// is a column of the screen, scaled.
bool GlRenderer::AddChangedColumns(const Cmd& now, const Drawn& before, Rect& out) const {
    if (!now.text || !now.text->columns || !before.columns || now.count != 6) return false;
    // The same vertices (their positions, picture coordinates and colours)
    // and the same drawing state: only the picture differs.
    if (now.shapeHash != before.shapeHash) return false;
    const auto& a = *now.text->columns;
    const auto& b = *before.columns;
    if (a.size() != b.size() || a.empty() || now.bounds.width <= 0) return false;
    const Rect& r = now.bounds;
    for (int i = now.first; i < now.first + now.count; ++i) {
        const Vtx& v = _verts[i];
        bool left = std::abs(v.x - r.xMin()) < 0.01f, right = std::abs(v.x - r.xMax()) < 0.01f;
        if (!(left && v.u == 0.0f) && !(right && v.u == 1.0f)) return false;
    }
    size_t first = 0, last = a.size();
    while (first < a.size() && a[first] == b[first]) ++first;
    if (first == a.size()) {
        out = {};  // the same pixels: nothing to repaint
        return true;
    }
    while (last > first && a[last - 1] == b[last - 1]) --last;
    const float scale = r.width / static_cast<float>(a.size());
    // A filtered picture drawn larger spreads a column over its neighbours.
    const float pad = std::ceil(scale) + 1.0f;
    float x0 = std::max(r.xMin(), r.xMin() + static_cast<float>(first) * scale - pad);
    float x1 = std::min(r.xMax(), r.xMin() + static_cast<float>(last) * scale + pad);
    out = {x0, r.y, x1 - x0, r.height};
    return true;
}

namespace {
struct PixelRect {
    int x0, y0, x1, y1;
    bool Contains(const PixelRect& r) const { return r.x0 >= x0 && r.y0 >= y0 && r.x1 <= x1 && r.y1 <= y1; }
};
}  // namespace

// A flat translucent rectangle over the whole window (the dimming behind a
// dialog) would blend every pixel of the window once more. Blending "over" is
// affine in the colour below, so the same picture comes from mixing each
// earlier draw's colour towards the dim colour by its alpha: the dim itself
// is then not drawn. Only when an opaque draw covers the window first (so
// nothing of the cleared background shows) and no camera draws to it.
void GlRenderer::FoldDims() {
    const auto& cmds = _ui->cmds;
    _dims.assign(cmds.size(), 0.0f);
    float acc = 0;  // the dims after the draw, composed
    bool any = false;
    for (size_t i = cmds.size(); i-- > 0;) {
        const Cmd& c = cmds[i];
        if (_hidden[i] || c.count == 0) continue;
        _dims[i] = acc;
        Color flat;
        if (!WindowFlat(c, _verts, flat)) continue;
        // An opaque one is what the window's other draws lie on, not a dim.
        const float a = Mathf::Clamp01(flat.a);
        if (a >= 1) continue;
        // A coloured cover is drawn as it is: blending one flat colour over
        // the window is cheap, mixing it in would take every draw under it
        // off the rasteriser's fast paths. A black one only darkens.
        if (flat.r != 0 || flat.g != 0 || flat.b != 0) continue;
        // This dim first, then the later ones: each keeps 1 - amount of what is under it.
        acc = 1 - (1 - a) * (1 - acc);
        _hidden[i] = 1;  // drawn by the draws under it
        any = true;
    }
    if (!any) _dims.clear();
}

bool GlRenderer::WindowFlat(const Cmd& c, const std::vector<Vtx>& verts, Color& color) const {
    if (c.count != 6 || c.text || c.tex || !IsPlain(c)) return false;
    if (c.clip && (c.cx > 0 || c.cy > 0 || c.cx + c.cw < _w || c.cy + c.ch < _h)) return false;
    const Vtx& v0 = verts[c.first];
    bool uniform = true;
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (int v = c.first; v < c.first + 6; ++v) {
        const Vtx& t = verts[v];
        uniform = uniform && t.r == v0.r && t.g == v0.g && t.b == v0.b && t.a == v0.a;
        x0 = std::min(x0, t.x);
        y0 = std::min(y0, t.y);
        x1 = std::max(x1, t.x);
        y1 = std::max(y1, t.y);
    }
    // Two triangles spanning the window's rectangle cover it exactly.
    if (!uniform || x0 > 0 || y0 > 0 || x1 < static_cast<float>(_w) || y1 < static_cast<float>(_h)) return false;
    for (int v = c.first; v < c.first + 6; ++v)
        if (!((std::fabs(verts[v].x - x0) < 1e-3f || std::fabs(verts[v].x - x1) < 1e-3f) &&
              (std::fabs(verts[v].y - y0) < 1e-3f || std::fabs(verts[v].y - y1) < 1e-3f)))
            return false;
    color = {v0.r * c.matColor.r, v0.g * c.matColor.g, v0.b * c.matColor.b, v0.a * c.matColor.a};
    return true;
}

// Marks the canvas draws that a later opaque rectangle hides wholly; true
// when one such rectangle covers the whole window. An occluder is one
// axis-aligned quad whose every pixel is opaque.
bool GlRenderer::FindHidden(bool staging) {
    const auto& cmds = _ui->cmds;
    _hidden.assign(cmds.size(), 0);
    std::vector<PixelRect> occluders;
    PixelRect window{0, 0, _w, _h};
    bool covered = false;
    for (size_t i = cmds.size(); i-- > 0;) {
        const Cmd& c = cmds[i];
        if (c.count == 0) continue;
        Rect b = c.bounds;
        float x0 = b.x, y0 = b.y, x1 = b.xMax(), y1 = b.yMax();
        if (c.clip) {
            x0 = std::max(x0, static_cast<float>(c.cx));
            y0 = std::max(y0, static_cast<float>(c.cy));
            x1 = std::min(x1, static_cast<float>(c.cx + c.cw));
            y1 = std::min(y1, static_cast<float>(c.cy + c.ch));
        }
        // The pixels it may touch, rounded outward.
        PixelRect reach{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)), static_cast<int>(std::ceil(x1)),
                        static_cast<int>(std::ceil(y1))};
        reach = {std::max(reach.x0, 0), std::max(reach.y0, 0), std::min(reach.x1, _w), std::min(reach.y1, _h)};
        if (reach.x1 <= reach.x0 || reach.y1 <= reach.y0) {
            _hidden[i] = 1;  // wholly off the window
            continue;
        }
        bool hidden = false;
        for (const PixelRect& o : occluders)
            if (o.Contains(reach)) {
                hidden = true;
                break;
            }
        if (hidden) {
            _hidden[i] = 1;
            continue;
        }
        if (c.count % 6 != 0 || !c.opaqueVertices || c.matColor.a < 1 || c.mask || c.text) continue;
        // Uploading or staging it makes its opacity known.
        if (staging) Stage(c.tex, c.reduction);
        else TextureId(c, true);
        if (!TextureOpaque(c)) continue;
        // Neighbouring quads that share a state are one draw: each quad of it
        // that is an axis-aligned rectangle hides what was drawn before.
        for (int q = c.first; q < c.first + c.count; q += 6) {
            float qx0 = 1e30f, qy0 = 1e30f, qx1 = -1e30f, qy1 = -1e30f;
            for (int v = q; v < q + 6; ++v) {
                qx0 = std::min(qx0, _verts[v].x);
                qy0 = std::min(qy0, _verts[v].y);
                qx1 = std::max(qx1, _verts[v].x);
                qy1 = std::max(qy1, _verts[v].y);
            }
            bool aligned = qx1 > qx0 && qy1 > qy0;
            for (int v = q; v < q + 6 && aligned; ++v)
                aligned = (std::fabs(_verts[v].x - qx0) < 1e-3f || std::fabs(_verts[v].x - qx1) < 1e-3f) &&
                          (std::fabs(_verts[v].y - qy0) < 1e-3f || std::fabs(_verts[v].y - qy1) < 1e-3f);
            if (!aligned) continue;
            if (c.clip) {
                qx0 = std::max(qx0, static_cast<float>(c.cx));
                qy0 = std::max(qy0, static_cast<float>(c.cy));
                qx1 = std::min(qx1, static_cast<float>(c.cx + c.cw));
                qy1 = std::min(qy1, static_cast<float>(c.cy + c.ch));
            }
            // The pixels it covers wholly, rounded inward.
            PixelRect inner{static_cast<int>(std::ceil(qx0)), static_cast<int>(std::ceil(qy0)),
                            static_cast<int>(std::floor(qx1)), static_cast<int>(std::floor(qy1))};
            if (inner.x1 - inner.x0 < 16 || inner.y1 - inner.y0 < 16) continue;  // too small to hide much
            occluders.push_back(inner);
            covered = covered || inner.Contains(window);
        }
    }
    return covered;
}

// Pixels a draw can reach: its bounds within its clip, the repainted area
// and the viewport (camera passes draw in world units: their viewport).
int64_t GlRenderer::TouchedPixels(const Pass& p, const Cmd& c) const {
    if (p.camera) {
        // The projected box of its vertices, within the viewport.
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        for (int i = c.first; i < c.first + c.count; ++i) {
            Vector4 q = p.viewProj * Vector4(_verts[i].x, _verts[i].y, _verts[i].z, 1);
            if (q.w <= 1e-6f) return static_cast<int64_t>(p.vw) * p.vh;  // crosses the eye: count it all
            float sx = p.vx + (q.x / q.w * 0.5f + 0.5f) * p.vw, sy = p.vy + (q.y / q.w * 0.5f + 0.5f) * p.vh;
            x0 = std::min(x0, sx);
            y0 = std::min(y0, sy);
            x1 = std::max(x1, sx);
            y1 = std::max(y1, sy);
        }
        x0 = std::max(x0, static_cast<float>(p.vx));
        y0 = std::max(y0, static_cast<float>(p.vy));
        x1 = std::min(x1, static_cast<float>(p.vx + p.vw));
        y1 = std::min(y1, static_cast<float>(p.vy + p.vh));
        return x1 > x0 && y1 > y0 ? static_cast<int64_t>((x1 - x0) * (y1 - y0)) : 0;
    }
    float x0 = std::max(c.bounds.x, 0.0f), y0 = std::max(c.bounds.y, 0.0f);
    float x1 = std::min(c.bounds.xMax(), static_cast<float>(_w)), y1 = std::min(c.bounds.yMax(), static_cast<float>(_h));
    if (c.clip) {
        x0 = std::max(x0, static_cast<float>(c.cx));
        y0 = std::max(y0, static_cast<float>(c.cy));
        x1 = std::min(x1, static_cast<float>(c.cx + c.cw));
        y1 = std::min(y1, static_cast<float>(c.cy + c.ch));
    }
    if (_scissorDamage) {
        x0 = std::max(x0, static_cast<float>(_dx));
        y0 = std::max(y0, static_cast<float>(_dy));
        x1 = std::min(x1, static_cast<float>(_dx + _dw));
        y1 = std::min(y1, static_cast<float>(_dy + _dh));
    }
    if (x1 <= x0 || y1 <= y0) return 0;
    return static_cast<int64_t>((x1 - x0) * (y1 - y0));
}

// Binds the pass's target (a camera's texture, else the frame's) and its
// viewport; a camera clears what it clears, within the damage when it draws
// to the window's frame, and draws with depth.
void GlRenderer::BeginPass(const Pass& p, uint32_t fallbackFbo) {
    uint32_t fbo = fallbackFbo;
    if (p.target) {
        fbo = TargetFor(*p.target).fbo;
    } else if (p.camera && fbo && fbo == _screen.fbo) {
        EnsureFrameDepth();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(p.vx, p.vy, p.vw, p.vh);
    if (p.camera) {
        bool toScreen = !p.target;
        bool saved = _scissorDamage;
        _scissorDamage = saved && toScreen;
        Scissor(true, p.vx, p.vy, p.vw, p.vh);
        _scissorDamage = saved;
        GLbitfield bits = 0;
        if (p.clearColor) {
            glClearColor(p.background.r, p.background.g, p.background.b, p.background.a);
            bits |= GL_COLOR_BUFFER_BIT;
        }
        if (p.clearDepth) bits |= GL_DEPTH_BUFFER_BIT;
        if (bits) glClear(bits);
        glDisable(GL_SCISSOR_TEST);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
}

// The cheapest program that gives this draw's pixels, made current with the
// pass's matrix and the draw's uniforms; null when it could not be linked.
GlRenderer::Program* GlRenderer::UseProgramFor(const Cmd& c, bool plain, bool solid, float dim, bool white,
                                               const Matrix4& viewProj, Program*& current) {
    const bool dimmed = dim > 0;
    const bool matWhite = IsWhite(c.matColor);
    // Black dims over plain draws went into their vertex colours; what is
    // still dimmed here takes the general program.
    Program& want = dimmed  ? _general
                    : solid ? (matWhite ? _color : _solid)
                    : plain ? (matWhite ? (white ? _texture : _texColor) : _plain)
                            : _general;
    if (!Ready(want)) return nullptr;
    if (&want != current) {
        glUseProgram(want.id);
        current = &want;
    }
    if (want.pass != _passSerial) {
        glUniformMatrix4fv(want.mvp, 1, GL_FALSE, &viewProj[0][0]);
        want.pass = _passSerial;
    }
    if (&want == &_solid || &want == &_plain) {
        glUniform4f(want.matColor, c.matColor.r, c.matColor.g, c.matColor.b, c.matColor.a);
    } else if (&want == &_general) {
        glUniform4f(want.dim, 0, 0, 0, dim);
        glUniform1i(want.hasMask, c.mask ? 1 : 0);
        glUniform1f(want.gray, c.gray);
        glUniform4f(want.emissive, c.emissive.r, c.emissive.g, c.emissive.b, c.emissive.a);
        glUniform4f(want.matColor, c.matColor.r, c.matColor.g, c.matColor.b, c.matColor.a);
    }
    return &want;
}

// The draw itself (finished and timed on its own while draws are
// recorded), counted with the pixels it covered.
void GlRenderer::DrawCmd(const Pass& p, const Cmd& c, uint32_t texture, bool blending) {
    double micros = 0;
    if (recordDraws) {
        // Each draw finished on its own, so the listing shows where a
        // frame's time goes (a software rasteriser draws at glFinish).
        glFinish();
        auto t0 = std::chrono::steady_clock::now();
        glDrawArrays(GL_TRIANGLES, c.first, c.count);
        glFinish();
        micros = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    } else {
        glDrawArrays(GL_TRIANGLES, c.first, c.count);
    }
    ++_lastDrawCalls;
    int64_t touched = TouchedPixels(p, c);
    _lastTouched += touched;
    if (recordDraws) _records.push_back({p.camera != nullptr, c.text != nullptr, texture != _white, blending, c.bounds, touched, micros});
}

void GlRenderer::DrawPass(const Pass& p, uint32_t fallbackFbo, int fbW, int fbH) {
    BeginPass(p, fallbackFbo);
    // Each program gets this pass's matrix when the pass first uses it.
    ++_passSerial;
    const Matrix4& viewProj = p.viewProj;
    Program* current = nullptr;
    const bool folding = &p == _ui && _hidden.size() == p.cmds.size() && _dims.size() == p.cmds.size();
    bool blending = true;
    glBindVertexArray(_vao);
    bool damageHere = _scissorDamage && !p.target;
    bool saved = _scissorDamage;
    _scissorDamage = damageHere;
    const bool culling = &p == _ui && _hidden.size() == p.cmds.size();
    for (size_t ci = 0; ci < p.cmds.size(); ++ci) {
        const Cmd& c = p.cmds[ci];
        if (c.clip && (c.cw <= 0 || c.ch <= 0)) continue;
        if (culling && _hidden[ci]) continue;
        if (damageHere && !c.clip) {
            // Skip what lies wholly outside the repainted area.
            if (c.bounds.xMax() < _dx || c.bounds.x > _dx + _dw || c.bounds.yMax() < _dy || c.bounds.y > _dy + _dh) continue;
        }
        Scissor(c.clip, c.cx, c.cy, c.cw, c.ch);
        const bool plain = IsPlain(c);
        if (!plain) {
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, c.mask ? BindTexture(c.mask) : _white);
            glActiveTexture(GL_TEXTURE0);
        }
        uint32_t texture = TextureId(c, &p == _ui);
        // A picture whose file would not decode is left out, as a missing
        // one is, until its owner puts something else there.
        if (texture == _white && Undecodable(c)) continue;
        glBindTexture(GL_TEXTURE_2D, texture);
        // What is wholly opaque replaces the pixels under it: no blending
        // (reading the target back is much of a software rasteriser's cost).
        bool opaque = c.opaqueVertices && c.matColor.a >= 1 && !c.mask && TextureOpaque(c);
        if (opaque == blending) {
            blending = !opaque;
            if (blending) glEnable(GL_BLEND);
            else glDisable(GL_BLEND);
        }
        bool solid = plain && texture == _white;
        const float dim = folding ? _dims[ci] : 0.0f;
        // A black dim already darkened this draw's vertex colours.
        const bool white = c.whiteVertices && !(folding && _vertsDimmed[ci]);
        if (!UseProgramFor(c, plain, solid, dim, white, viewProj, current)) continue;  // logged once when linking failed
        DrawCmd(p, c, texture, blending);
    }
    _scissorDamage = saved;
    if (!blending) glEnable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    (void)fbW;
    (void)fbH;
}

bool GlRenderer::Draw(int winW, int winH, bool onlyDamage) {
    // The frame target is made when a frame is first drawn into it: a first
    // frame that goes straight to the window needs none yet.
    bool sizeChanged = _drawnW != _w || _drawnH != _h;
    _drawnW = _w;
    _drawnH = _h;
    bool full = _fullNext || sizeChanged || _camHash != _prevCamHash;
    Rect d = full ? Rect{0, 0, static_cast<float>(_w), static_cast<float>(_h)} : Damage();
    _fullNext = false;
    _prevCamHash = _camHash;
    _prevUi.clear();
    for (auto& c : _ui->cmds)
        _prevUi.push_back({c.hash, c.shapeHash, c.bounds, c.text ? c.text->columns : nullptr});
    auto setDamage = [&](Rect r) {
        _dx = std::clamp(static_cast<int>(std::floor(r.x)) - 1, 0, _w);
        _dy = std::clamp(static_cast<int>(std::floor(r.y)) - 1, 0, _h);
        _dw = std::clamp(static_cast<int>(std::ceil(r.xMax())) + 1, 0, _w) - _dx;
        _dh = std::clamp(static_cast<int>(std::ceil(r.yMax())) + 1, 0, _h) - _dy;
    };
    setDamage(d);
    bool everything = full || (_dx == 0 && _dy == 0 && _dw == _w && _dh == _h);
    bool refresh = !everything && _targetStale && _dw > 0 && _dh > 0;
    if (refresh) {
        // The frame target missed the last frames (they went straight to the
        // window): this one repaints it whole, into the target.
        full = everything = true;
        setDamage({0, 0, static_cast<float>(_w), static_cast<float>(_h)});
    }
    _lastDamage = std::max(0, _dw) * std::max(0, _dh);
    _lastDrawCalls = 0;
    _lastTouched = 0;
    _records.clear();
    bool cameraOnScreen = false;
    for (const Pass& p : _passes) cameraOnScreen = cameraOnScreen || (p.camera && !p.target);
    // A frame that repaints everything (an animation over the whole window)
    // is drawn straight into the window: copying it there from the frame
    // target would cost a whole extra window of pixels. The frame target is
    // brought up to date when someone reads it or a partial frame needs it.
    // Only from the second such frame in a row: a single full repaint (an
    // exposed window) keeps the target fresh for the partial frames that
    // usually follow. The very first frame goes straight there too: the
    // first picture on screen matters more, and the next partial frame
    // repaints the target.
    bool direct = directToWindow && !refresh && everything && (_everythingBefore || _drawCount == 0) && _lastDamage > 0 &&
                  winW == _w && winH == _h && !cameraOnScreen;
    _everythingBefore = everything && !refresh && _lastDamage > 0;
    if (!direct) EnsureFrameTarget();
    if (_lastDamage > 0) {
        _scissorDamage = !full && !direct;
        RenderPasses(direct ? 0 : _screen.fbo, full, cameraOnScreen);
        _scissorDamage = false;
    }
    _staged.clear();  // what this frame did not draw is made ready again when drawn
    if (direct) {
        _targetStale = true;
        ++_drawCount;
        return true;
    }
    bool whole = full || !onlyDamage || winW != _w || winH != _h;
    if (whole || _lastDamage > 0) CopyToWindow(winW, winH, whole);
    if (_lastDamage > 0) _targetStale = false;
    ++_drawCount;
    return whole;
}

// The frame's passes into `fbo` (0: the window), over the repainted area.
void GlRenderer::RenderPasses(uint32_t fbo, bool full, bool cameraOnScreen) {
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, _w, _h);
    bool covered = FindHidden();
    _dims.clear();
    if (covered && !cameraOnScreen) FoldDims();
    // A black dim over a draw with no material effect is its vertex colours
    // darkened: the draw keeps the cheap program instead of mixing per pixel.
    _vertsDimmed.clear();
    if (!_dims.empty()) {
        _dimmedVerts = _verts;
        _vertsDimmed.assign(_dims.size(), 0);
        const auto& cmds = _ui->cmds;
        for (size_t i = 0; i < cmds.size(); ++i) {
            float& d = _dims[i];
            if (d <= 0 || !IsPlain(cmds[i])) continue;
            const float keep = 1 - d;
            for (int v = cmds[i].first; v < cmds[i].first + cmds[i].count; ++v) {
                _dimmedVerts[v].r *= keep;
                _dimmedVerts[v].g *= keep;
                _dimmedVerts[v].b *= keep;
            }
            d = 0;
            _vertsDimmed[i] = 1;
        }
    }
    // A flat opaque colour under everything else is cleared to instead of
    // drawn: a software rasteriser clears at a fraction of a draw's cost.
    if (covered && !cameraOnScreen) {
        const auto& cmds = _ui->cmds;
        const auto& verts = _vertsDimmed.empty() ? _verts : _dimmedVerts;
        for (size_t i = 0; i < cmds.size(); ++i) {
            if (_hidden[i] || cmds[i].count == 0) continue;
            Color ground;
            if ((_dims.empty() || _dims[i] <= 0) && WindowFlat(cmds[i], verts, ground) && ground.a >= 1) {
                _hidden[i] = 1;
                Scissor(false, 0, 0, _w, _h);
                glClearColor(Mathf::Clamp01(ground.r), Mathf::Clamp01(ground.g), Mathf::Clamp01(ground.b), 1);
                glClear(fbo ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT);
            }
            break;  // only the lowest draw lies under everything
        }
    }
    // Nothing to clear when an opaque picture covers the window and no
    // camera draws to it (a software rasteriser pays for every pixel).
    if (!covered || cameraOnScreen) {
        Scissor(false, 0, 0, _w, _h);
        glClearColor(0, 0, 0, 1);
        glClear(fbo ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT);
    }
    Upload(_vertsDimmed.empty() ? _verts : _dimmedVerts);
    for (const Pass& p : _passes)
        if (full || !p.target) DrawPass(p, fbo, _w, _h);  // textures of unchanged cameras are kept
    glDisable(GL_SCISSOR_TEST);
}

void GlRenderer::RenderCamera(Camera& cam) {
    if (beforeGl) beforeGl();
    // Draws one camera now (into its target), outside the frame's list.
    std::vector<Vtx> saved;
    saved.swap(_verts);
    Pass pass;
    BuildCameraPass(cam, pass);
    EnsureFrameTarget();
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    Upload(_verts);
    DrawPass(pass, _screen.fbo, _w, _h);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    _verts.swap(saved);
}

}  // namespace engine
