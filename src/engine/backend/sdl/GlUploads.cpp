// The renderer's uploads: pictures readied for the GPU (decoded, reduced,
// in its channel order) while the list is built, copied at draw time, kept
// reduced while drawn small, and forgotten with their texture.
#include "engine/backend/sdl/GlRenderer.h"

#include "engine/backend/sdl/GlApi.h"
#include "engine/backend/sdl/GlRendererParts.h"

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
namespace gl {

// Red-first pixels into the order a picture sampled smoothly is kept in.
void ToGpuOrder(std::vector<uint8_t>& px) {
    if (!kTexSwapRedBlue) return;
    for (size_t i = 0; i + 3 < px.size(); i += 4) std::swap(px[i], px[i + 2]);
}

// Pictures as the GPU keeps them (see GlApi.h); null pixels leave the
// texture's contents undefined (render targets). Pictures sampled nearest
// stay red-first: the rasteriser's fast path reads wrong texels from the
// second nearest-sampled blue-first picture a shader draws (seen with
// Mesa 22.3), and such pictures are rare. TexImageReady takes pixels
// already in that order, TexImage red-first ones.
void TexImageReady(int w, int h, const uint8_t* px, bool nearest) {
    if (nearest) glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    else glTexImage2D(GL_TEXTURE_2D, 0, kTexInternalFormat, w, h, 0, kTexUploadFormat, GL_UNSIGNED_BYTE, px);
}

void TexImage(int w, int h, const uint8_t* rgba, bool nearest) {
    if (nearest || !kTexSwapRedBlue || !rgba) {
        TexImageReady(w, h, rgba, nearest);
        return;
    }
    static std::vector<uint8_t> swapped;
    const size_t n = static_cast<size_t>(w) * h * 4;
    swapped.assign(rgba, rgba + n);
    ToGpuOrder(swapped);
    TexImageReady(w, h, swapped.data(), false);
    // A full-window picture would otherwise keep 4 MB here for good.
    if (n > (1u << 20)) {
        swapped.clear();
        swapped.shrink_to_fit();
    }
}

}  // namespace gl

using gl::TexImage;
using gl::TexImageReady;
using gl::ToGpuOrder;

void GlRenderer::ForgetTexture(const Texture& t) {
    _staged.erase(t.uid());
    if (beforeGl && (_textures.count(t.uid()) || _targets.count(t.uid()))) beforeGl();
    if (auto it = _textures.find(t.uid()); it != _textures.end()) {
        glDeleteTextures(1, &it->second.id);
        _textures.erase(it);
    }
    if (auto it = _targets.find(t.uid()); it != _targets.end()) {
        glDeleteFramebuffers(1, &it->second.fbo);
        glDeleteTextures(1, &it->second.color);
        glDeleteRenderbuffers(1, &it->second.depth);
        _targets.erase(it);
    }
}

uint32_t GlRenderer::BindTexture(const std::shared_ptr<Texture>& tex, int shift) {
    if (!tex) return _white;
    if (auto* rt = dynamic_cast<RenderTexture*>(tex.get())) return TargetFor(*rt).color;
    auto* t2 = dynamic_cast<Texture2D*>(tex.get());
    if (!t2 || !t2->hasPixels() || t2->width() <= 0) return _white;
    GlTex& g = _textures[t2->uid()];
    bool repeat = t2->wrapMode == TextureWrapMode::Repeat;
    if (repeat || t2->filterMode == FilterMode::Point) shift = 0;
    if (!g.id) glGenTextures(1, &g.id);
    glBindTexture(GL_TEXTURE_2D, g.id);
    const bool changed = g.version != t2->version() || g.w != t2->width() || g.h != t2->height();
    // Kept reduced while drawn smaller; a draw that needs more texels makes
    // it finer (never coarser again: no upload back and forth).
    if (changed || shift < g.shift) {
        const bool nearest = t2->filterMode == FilterMode::Point;
        auto staged = _staged.find(t2->uid());
        const bool ready = staged != _staged.end() && staged->second.version == t2->version() && staged->second.shift <= shift;
        Staged now;
        if (!ready) Prepare(*t2, shift, now);
        const Staged& st = ready ? staged->second : now;
        TexImageReady(st.w, st.h, st.px.data(), nearest);
        g.shift = st.shift;
        g.opaque = st.opaque;
        if (staged != _staged.end()) _staged.erase(staged);
        // Nothing draws from the CPU copy of a file picture: GetPixel and the
        // encoders decode it again if they ever need it.
        t2->ReleasePixels();
        g.version = t2->version();
        g.w = t2->width();
        g.h = t2->height();
        GLint f = nearest ? GL_NEAREST : GL_LINEAR;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
        g.repeat = !repeat;  // force the wrap update below
    }
    if (g.repeat != repeat) {
        GLint w = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
        g.repeat = repeat;
    }
    return g.id;
}

bool GlRenderer::Undecodable(const Cmd& c) {
    auto* t2 = dynamic_cast<const Texture2D*>(c.tex.get());
    return !c.text && t2 && t2->undecodable();
}

bool GlRenderer::TextureOpaque(const Cmd& c) const {
    if (c.text) return false;
    if (!c.tex) return true;  // white
    if (dynamic_cast<const RenderTexture*>(c.tex.get())) return false;
    auto* t2 = dynamic_cast<const Texture2D*>(c.tex.get());
    if (!t2) return true;  // drawn white
    if (!t2->hasPixels() || t2->width() <= 0) return !t2->undecodable();  // drawn white, or not at all
    if (auto st = _staged.find(t2->uid()); st != _staged.end() && st->second.version == t2->version()) return st->second.opaque;
    auto it = _textures.find(t2->uid());
    return it != _textures.end() && it->second.opaque && it->second.version == t2->version();
}

// A text's texture let go is kept for the next text of its size: the
// countdown's digits take a new picture every second, the same size each
// time, and filling a kept texture saves the driver a new allocation.
void GlRenderer::KeepSpare(const TextRasterizer::Evicted& t) {
    _spareText.push_back(t);
    if (_spareText.size() <= kSpareTexts) return;
    glDeleteTextures(1, &_spareText.front().glTexture);
    _spareText.erase(_spareText.begin());
}

uint32_t GlRenderer::TextureId(const Cmd& c, bool ui) {
    if (c.text) {
        TextPicture* p = c.text;
        if (!p->glTexture && p->gpuOrder) {
            for (auto it = _spareText.begin(); it != _spareText.end(); ++it) {
                if (it->width != p->width || it->height != p->height) continue;
                p->glTexture = it->glTexture;
                _spareText.erase(it);
                glBindTexture(GL_TEXTURE_2D, p->glTexture);
                glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, p->width, p->height, kTexUploadFormat, GL_UNSIGNED_BYTE, p->rgba.data());
                p->rgba.clear();
                p->rgba.shrink_to_fit();
                return p->glTexture;
            }
        }
        if (!p->glTexture) {
            glGenTextures(1, &p->glTexture);
            glBindTexture(GL_TEXTURE_2D, p->glTexture);
            if (p->gpuOrder) TexImageReady(p->width, p->height, p->rgba.data(), false);
            else TexImage(p->width, p->height, p->rgba.data());
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            p->rgba.clear();
            p->rgba.shrink_to_fit();
        }
        return p->glTexture;
    }
    return BindTexture(c.tex, ui ? c.reduction : 0);
}

void GlRenderer::Prepare(const Texture2D& t, int shift, Staged& out) {
    // Read through the const view: it decodes a picture not decoded yet (or
    // released) and keeps its file bytes, so the CPU copy can go once uploaded.
    const auto& px = t.pixels();
    out.version = t.version();
    out.shift = shift;
    out.opaque = true;
    for (size_t i = 3; i < px.size() && out.opaque; i += 4) out.opaque = px[i] == 255;
    if (shift > 0) {
        Reduce(px, t.width(), t.height(), shift, out.px, out.w, out.h);
    } else {
        out.px = px;
        out.w = t.width();
        out.h = t.height();
    }
    if (t.filterMode != FilterMode::Point) ToGpuOrder(out.px);
}

void GlRenderer::Stage(const std::shared_ptr<Texture>& tex, int shift) {
    auto* t2 = dynamic_cast<Texture2D*>(tex.get());
    if (!t2 || !t2->hasPixels() || t2->width() <= 0) return;
    if (t2->wrapMode == TextureWrapMode::Repeat || t2->filterMode == FilterMode::Point) shift = 0;
    if (auto it = _textures.find(t2->uid()); it != _textures.end()) {
        const GlTex& g = it->second;
        if (g.id && g.version == t2->version() && g.w == t2->width() && g.h == t2->height() && g.shift <= shift) return;  // kept already
    }
    Staged& s = _staged[t2->uid()];
    if (!s.px.empty() && s.version == t2->version() && s.shift <= shift) return;
    Prepare(*t2, shift, s);
}

// What the list's visible draws will upload, made ready now: the draw then
// only copies it to the GPU.
void GlRenderer::StageUploads() {
    FindHidden(true);  // what is hidden is neither decoded nor uploaded
    for (const Pass& p : _passes) {
        const bool ui = &p == _ui;
        for (size_t i = 0; i < p.cmds.size(); ++i) {
            const Cmd& c = p.cmds[i];
            if (c.count == 0 || (ui && _hidden[i])) continue;
            if (c.text) {
                if (!c.text->glTexture && !c.text->gpuOrder && kTexSwapRedBlue) {
                    ToGpuOrder(c.text->rgba);
                    c.text->gpuOrder = true;
                }
                continue;
            }
            Stage(c.tex, ui ? c.reduction : 0);
            if (c.mask) Stage(c.mask, 0);
        }
    }
}

int GlRenderer::keptWidth(const Texture& t) const {
    auto it = _textures.find(t.uid());
    if (it == _textures.end()) return 0;
    return std::max(1, (it->second.w + (1 << it->second.shift) - 1) >> it->second.shift);
}

// How many halvings of its picture a canvas draw can do with, given the
// share of the picture its vertices span: the picture keeps at least one
// texel for each pixel it covers along both sides (a 512-pixel cover shown
// 80 pixels wide needs only 128 of them).
int GlRenderer::ReductionFor(const Cmd& c, float uSpan, float vSpan) const {
    auto* t2 = dynamic_cast<const Texture2D*>(c.tex.get());
    if (!t2 || c.text || t2->width() <= 1 || t2->height() <= 1) return 0;
    const float texelsX = uSpan * static_cast<float>(t2->width());
    const float texelsY = vSpan * static_cast<float>(t2->height());
    if (c.bounds.width < 1 || c.bounds.height < 1 || texelsX <= 0 || texelsY <= 0) return 0;
    const float spare = std::min(texelsX / c.bounds.width, texelsY / c.bounds.height);
    int shift = 0;
    while (shift < kMaxReduction && spare >= static_cast<float>(2 << shift)) ++shift;
    return shift;
}

// A box average over 2^shift x 2^shift blocks (the last ones cut by the
// picture's edge), alpha-weighted so transparent texels lend no colour.
void GlRenderer::Reduce(const std::vector<uint8_t>& px, int w, int h, int shift, std::vector<uint8_t>& out, int& rw, int& rh) {
    const int step = 1 << shift;
    rw = std::max(1, (w + step - 1) >> shift);
    rh = std::max(1, (h + step - 1) >> shift);
    out.assign(static_cast<size_t>(rw) * rh * 4, 0);
    for (int y = 0; y < rh; ++y)
        for (int x = 0; x < rw; ++x) {
            uint32_t r = 0, g = 0, b = 0, a = 0, n = 0;
            for (int yy = y * step; yy < std::min(h, (y + 1) * step); ++yy)
                for (int xx = x * step; xx < std::min(w, (x + 1) * step); ++xx) {
                    const uint8_t* p = &px[(static_cast<size_t>(yy) * w + xx) * 4];
                    r += p[0] * p[3];
                    g += p[1] * p[3];
                    b += p[2] * p[3];
                    a += p[3];
                    ++n;
                }
            uint8_t* o = &out[(static_cast<size_t>(y) * rw + x) * 4];
            if (a > 0) {
                o[0] = static_cast<uint8_t>((r + a / 2) / a);
                o[1] = static_cast<uint8_t>((g + a / 2) / a);
                o[2] = static_cast<uint8_t>((b + a / 2) / a);
            }
            o[3] = static_cast<uint8_t>((a + n / 2) / n);
        }
}

}  // namespace engine
