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

const char* kVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aCol;
uniform mat4 uMVP;
out vec2 vUV;
out vec4 vCol;
void main() { gl_Position = uMVP * vec4(aPos, 1.0); vUV = aUV; vCol = aCol; }
)";

// Every shader that mixes a picture with anything samples it at an explicit
// level (the pictures have only one): the software rasteriser we run on
// (Mesa 22.3) has a quick path for such shaders that gives wrong pixels for
// most pictures, and an explicit level keeps them on its general path. A
// picture copied as it is (kTextureFragment) takes a quick path that is right.

// One shader for every material: each parameter is neutral when unset.
const char* kFragment = R"(
in highp vec2 vUV;
in vec4 vCol;
out vec4 outColor;
uniform sampler2D uTex;
uniform sampler2D uMask;
uniform bool uHasMask;
uniform float uGray;
uniform vec4 uEmissive;
uniform vec4 uMatColor;
uniform vec4 uDim;
void main() {
    vec4 c = textureLod(uTex, vUV, 0.0) * vCol * uMatColor;
    float g = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    c.rgb = mix(c.rgb, vec3(g), clamp(uGray, 0.0, 1.0));
    c.rgb = min(c.rgb + uEmissive.rgb, vec3(1.0));
    if (uHasMask) c.a *= textureLod(uMask, vUV, 0.0).a;
    c.rgb = mix(c.rgb, uDim.rgb, uDim.a);
    outColor = c;
}
)";

// Flat colour (panels, dimming covers): no texture to sample at all.
const char* kSolidFragment = R"(
in highp vec2 vUV;
in vec4 vCol;
out vec4 outColor;
uniform vec4 uMatColor;
void main() { outColor = vCol * uMatColor; }
)";


// Most draws use no material effect: this cheaper program gives the same
// pixels for them, and the software rasteriser runs it for every pixel.
const char* kPlainFragment = R"(
in highp vec2 vUV;
in vec4 vCol;
out vec4 outColor;
uniform sampler2D uTex;
uniform vec4 uMatColor;
void main() { outColor = textureLod(uTex, vUV, 0.0) * vCol * uMatColor; }
)";


// The cheapest three, for draws whose material colour is white: a flat
// colour and a picture drawn as it is run without the software rasteriser's
// general shader machinery (several times faster per pixel, for pictures
// drawn near their own size).
const char* kColorFragment = R"(
in highp vec2 vUV;
in vec4 vCol;
out vec4 outColor;
void main() { outColor = vCol; }
)";

const char* kTexColorFragment = R"(
in highp vec2 vUV;
in vec4 vCol;
out vec4 outColor;
uniform sampler2D uTex;
void main() { outColor = textureLod(uTex, vUV, 0.0) * vCol; }
)";

const char* kTextureFragment = R"(
in highp vec2 vUV;
in vec4 vCol;
out vec4 outColor;
uniform sampler2D uTex;
void main() { outColor = texture(uTex, vUV); }
)";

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

void TexImage(int w, int h, const uint8_t* rgba, bool nearest = false) {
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

bool IsWhite(const Color& c) { return c.r == 1 && c.g == 1 && c.b == 1 && c.a == 1; }

// No material effect: no mask, no grey, no glow.
bool IsPlain(const GlRenderer::Cmd& c) {
    return !c.mask && c.gray == 0 && c.emissive.r == 0 && c.emissive.g == 0 && c.emissive.b == 0;
}

uint32_t Compile(GLenum type, const char* body) {
    std::string text = GlslSource(body);
    const char* src = text.c_str();
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::Error(std::string("Shader compile failed: ") + log);
    }
    return s;
}

uint32_t Link(const char* vertexBody, const char* fragmentBody) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexBody), fs = Compile(GL_FRAGMENT_SHADER, fragmentBody);
    GLuint prog = glCreateProgram();
    glAttachShader(prog, vs);
    glAttachShader(prog, fs);
    glLinkProgram(prog);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(prog, GL_LINK_STATUS, &ok);
    if (!ok) {
        Log::Error("Shader link failed");
        glDeleteProgram(prog);
        return 0;
    }
    return prog;
}

struct Hasher {
    uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, size_t n) {
        auto* b = static_cast<const uint8_t*>(p);
        for (size_t i = 0; i < n; ++i) {
            h ^= b[i];
            h *= 1099511628211ull;
        }
    }
    template <class T> void Add(const T& v) { Bytes(&v, sizeof v); }
};

float ScaleOf(const Matrix4& m) { return glm::length(Vector3(m[0])); }

}  // namespace

GlRenderer::GlRenderer() = default;

GlRenderer::~GlRenderer() {
    if (GraphicsDevice::current() == this) GraphicsDevice::SetCurrent(nullptr);
}

bool GlRenderer::Init() {
    // Programs are linked when a draw first needs one (a screen of flat
    // colours and pictures never links the material program); the copy to
    // the window is needed by every frame, and shows now whether the GL can
    // build programs at all.
    _general.fragment = kFragment;
    _plain.fragment = kPlainFragment;
    _solid.fragment = kSolidFragment;
    _color.fragment = kColorFragment;
    _texColor.fragment = kTexColorFragment;
    _texture.fragment = kTextureFragment;
    if (!Ready(_texture)) return false;
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    VertexLayout();
    // The window copy: one quad in window pixels, drawn with the picture program.
    const Vtx quad[6] = {{-1, -1, 0, 0, 0, 1, 1, 1, 1}, {-1, 1, 0, 0, 1, 1, 1, 1, 1}, {1, 1, 0, 1, 1, 1, 1, 1, 1},
                         {-1, -1, 0, 0, 0, 1, 1, 1, 1}, {1, 1, 0, 1, 1, 1, 1, 1, 1},  {1, -1, 0, 1, 0, 1, 1, 1, 1}};
    glGenVertexArrays(1, &_copyVao);
    glGenBuffers(1, &_copyVbo);
    glBindVertexArray(_copyVao);
    glBindBuffer(GL_ARRAY_BUFFER, _copyVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    VertexLayout();
    glBindVertexArray(_vao);
    uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &_white);
    glBindTexture(GL_TEXTURE_2D, _white);
    TexImage(1, 1, white, true);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    GraphicsDevice::SetCurrent(this);
    return true;
}

// Position, texture coordinate and colour of a Vtx, for the bound array.
void GlRenderer::VertexLayout() {
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vtx), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vtx), reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vtx), reinterpret_cast<void*>(5 * sizeof(float)));
}

bool GlRenderer::Ready(Program& p) {
    if (p.id) return true;
    if (p.failed) return false;
    p.id = Link(kVertex, p.fragment);
    if (!p.id) {
        p.failed = true;  // Link logged why; its draws are left out
        return false;
    }
    p.mvp = glGetUniformLocation(p.id, "uMVP");
    p.matColor = glGetUniformLocation(p.id, "uMatColor");
    p.dim = glGetUniformLocation(p.id, "uDim");
    p.hasMask = glGetUniformLocation(p.id, "uHasMask");
    p.gray = glGetUniformLocation(p.id, "uGray");
    p.emissive = glGetUniformLocation(p.id, "uEmissive");
    GLint previous = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &previous);
    glUseProgram(p.id);
    glUniform1i(glGetUniformLocation(p.id, "uTex"), 0);
    glUniform1i(glGetUniformLocation(p.id, "uMask"), 1);
    glUseProgram(static_cast<GLuint>(previous));
    return true;
}

void GlRenderer::WarmUp(int windowW, int windowH) {
    if (!Ready(_color) || !Ready(_texColor) || !Ready(_texture)) return;
    // Each side of a picture, a power of two or not, makes a different
    // pipeline; the window's own size is not known to matter.
    const uint8_t texels[4 * 4 * 4] = {};
    const int sizes[4][2] = {{4, 4}, {3, 3}, {3, 4}, {4, 3}};
    GLuint tex[4];
    glGenTextures(4, tex);
    for (int i = 0; i < 4; ++i) {
        glBindTexture(GL_TEXTURE_2D, tex[i]);
        TexImage(sizes[i][0], sizes[i][1], texels);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, windowW, windowH);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // One pixel in a corner, transparent: the first frame repaints it all.
    const std::vector<Vtx> quad = {{0, 0, 0, 0, 0, 1, 1, 1, 0}, {0, 1, 0, 0, 1, 1, 1, 1, 0}, {1, 1, 0, 1, 1, 1, 1, 1, 0},
                                   {0, 0, 0, 0, 0, 1, 1, 1, 0}, {1, 1, 0, 1, 1, 1, 1, 1, 0}, {1, 0, 0, 1, 0, 1, 1, 1, 0}};
    Upload(quad);
    const Matrix4 m = glm::ortho(0.0f, static_cast<float>(windowW), 0.0f, static_cast<float>(windowH), -10000.0f, 10000.0f);
    glActiveTexture(GL_TEXTURE0);
    // What the first frame draws: flat panels opaque and translucent;
    // pictures as they are (square power-of-two covers, other sizes for
    // logos) and tinted (icons, text of any size). The rest is built when
    // first drawn.
    struct Kind {
        Program* program;
        int texture;  // an index into sizes
        bool blend;
    };
    const Kind kinds[] = {{&_color, 0, false},   {&_color, 0, true},    {&_texture, 0, false},
                          {&_texture, 1, true},  {&_texColor, 0, true}, {&_texColor, 1, true},
                          {&_texColor, 2, true}, {&_texColor, 3, true}};
    for (const Kind& k : kinds) {
        if (k.blend) glEnable(GL_BLEND);
        else glDisable(GL_BLEND);
        glUseProgram(k.program->id);
        glUniformMatrix4fv(k.program->mvp, 1, GL_FALSE, &m[0][0]);
        k.program->pass = 0;
        glBindTexture(GL_TEXTURE_2D, tex[k.texture]);
        glDrawArrays(GL_TRIANGLES, 0, 6);
    }
    glFinish();
    glEnable(GL_BLEND);
    glDeleteTextures(4, tex);
}

void GlRenderer::Resize(int w, int h) {
    _w = std::max(1, w);
    _h = std::max(1, h);
}

void GlRenderer::EnsureFrameTarget() {
    if (_screen.fbo && _screen.w == _w && _screen.h == _h) return;
    if (_screen.fbo) {
        glDeleteFramebuffers(1, &_screen.fbo);
        glDeleteTextures(1, &_screen.color);
        if (_screen.depth) glDeleteRenderbuffers(1, &_screen.depth);
    }
    _screen = {};
    _screen.w = _w;
    _screen.h = _h;
    glGenFramebuffers(1, &_screen.fbo);
    glGenTextures(1, &_screen.color);
    glBindTexture(GL_TEXTURE_2D, _screen.color);
    TexImage(_w, _h, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, _screen.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _screen.color, 0);
    // The depth buffer comes with the first camera drawn here: screens made
    // only of canvases never test depth, and it would be 4 MB of a window.
}

void GlRenderer::EnsureFrameDepth() {
    if (!_screen.fbo || _screen.depth) return;
    glGenRenderbuffers(1, &_screen.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, _screen.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, _screen.w, _screen.h);
    glBindFramebuffer(GL_FRAMEBUFFER, _screen.fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _screen.depth);
    glDisable(GL_SCISSOR_TEST);  // the whole buffer starts cleared
    glClear(GL_DEPTH_BUFFER_BIT);
}

GlRenderer::GlTarget& GlRenderer::TargetFor(RenderTexture& rt) {
    GlTarget& t = _targets[rt.uid()];
    if (t.fbo && t.w == rt.width() && t.h == rt.height()) return t;
    if (t.fbo) {
        glDeleteFramebuffers(1, &t.fbo);
        glDeleteTextures(1, &t.color);
        glDeleteRenderbuffers(1, &t.depth);
    }
    t.w = rt.width();
    t.h = rt.height();
    glGenFramebuffers(1, &t.fbo);
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    TexImage(t.w, t.h, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, t.w, t.h);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return t;
}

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

void GlRenderer::ApplyMaterial(Cmd& cmd, const Material* m) {
    if (!m) return;
    cmd.gray = m->GetFloat("_GrayscaleAmount");
    if (m->colors().count("_Emissive")) cmd.emissive = m->GetColor("_Emissive");
    cmd.matColor = m->GetColor("_Color");
    cmd.mask = m->GetTexture("_MaskTex");
    if (!cmd.tex && !cmd.text) cmd.tex = m->GetTexture("_MainTex");
}

void GlRenderer::EmitQuad(Pass& p, const Matrix4& m, Rect l, Rect uv, Color c, Cmd base) {
    Vector3 corners[4] = {{l.xMin(), l.yMin(), 0}, {l.xMin(), l.yMax(), 0}, {l.xMax(), l.yMax(), 0}, {l.xMax(), l.yMin(), 0}};
    Vector2 uvs[4] = {{uv.xMin(), uv.yMin()}, {uv.xMin(), uv.yMax()}, {uv.xMax(), uv.yMax()}, {uv.xMax(), uv.yMin()}};
    base.first = static_cast<int>(_verts.size());
    base.count = 6;
    for (int i : {0, 1, 2, 0, 2, 3}) {
        Vector4 w = m * Vector4(corners[i], 1);
        _verts.push_back({w.x, w.y, w.z, uvs[i].x, uvs[i].y, c.r, c.g, c.b, c.a});
    }
    // Consecutive quads with the same state share one draw, opaque ones
    // apart from translucent ones: an opaque draw needs no blending.
    if (!p.cmds.empty()) {
        Cmd& last = p.cmds.back();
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

void GlRenderer::EmitGraphic(Graphic* g, bool clip, Rect cr) {
    auto* rt = g->rectTransform();
    if (!rt) return;
    Color col = g->EffectiveColor();
    if (col.a <= 0) return;
    Matrix4 m = rt->layoutToWorld();
    Rect r = rt->rect();
    Cmd base;
    if (clip) {
        base.clip = true;
        base.cx = static_cast<int>(std::floor(cr.x));
        base.cy = static_cast<int>(std::floor(cr.y));
        base.cw = std::max(0, static_cast<int>(std::ceil(cr.xMax())) - base.cx);
        base.ch = std::max(0, static_cast<int>(std::ceil(cr.yMax())) - base.cy);
    }
    ApplyMaterial(base, g->material.get());
    Pass& p = *_ui;

    if (auto* text = dynamic_cast<Text*>(g)) {
        float s = ScaleOf(m);
        if (s <= 0) return;
        TextRequest req;
        req.fontFile = text->fontOrDefault().filePath;
        req.pixelSize = std::max(1, static_cast<int>(std::lround(text->EffectiveFontSize() * s)));
        req.style = static_cast<int>(text->fontStyle);  // Bold=1, Italic=2 match the TTF bits
        req.wrapWidth = text->wordWrap() ? r.width * s : 0;
        req.lineSpacing = text->lineSpacing;
        int a = static_cast<int>(text->alignment);
        req.align = a % 3;
        req.text = text->text;
        TextPicture* pic = _text.Get(req, _frame);
        if (!pic) return;
        base.text = pic;
        float pw = pic->width / s, ph = pic->height / s;
        float x = req.align == 0 ? r.xMin() : req.align == 1 ? r.x + (r.width - pw) * 0.5f : r.xMax() - pw;
        int va = a / 3;
        float y = va == 0 ? r.yMax() - ph : va == 1 ? r.y + (r.height - ph) * 0.5f : r.yMin();
        // Whole pixels keep glyphs sharp.
        Vector4 w = m * Vector4(x, y, 0, 1);
        x += (std::round(w.x) - w.x) / s;
        y += (std::round(w.y) - w.y) / s;
        Rect q{x, y, pw, ph};
        Rect uv{0, 1, 1, -1};  // picture rows run top-down
        if (text->verticalOverflow == VerticalWrapMode::Truncate && ph > r.height + 0.5f) {
            float top = std::min(q.yMax(), r.yMax()), bottom = std::max(q.yMin(), r.yMin());
            float v0 = (q.yMax() - top) / ph, v1 = (q.yMax() - bottom) / ph;
            q = {x, bottom, pw, top - bottom};
            uv = {0, v1, 1, v0 - v1};
        }
        EmitQuad(p, m, q, uv, col, base);
        return;
    }
    if (auto* raw = dynamic_cast<RawImage*>(g)) {
        base.tex = raw->texture ? raw->texture : base.tex;
        EmitQuad(p, m, r, raw->uvRect, col, base);
        return;
    }
    auto* img = dynamic_cast<Image*>(g);
    if (!img) return;
    const Sprite* sp = img->activeSprite();
    Rect uv{0, 0, 1, 1};
    if (sp && sp->texture && sp->texture->width() > 0) {
        base.tex = sp->texture;
        float tw = static_cast<float>(sp->texture->width()), th = static_cast<float>(sp->texture->height());
        uv = {sp->rect.x / tw, sp->rect.y / th, sp->rect.width / tw, sp->rect.height / th};
    }
    if (img->preserveAspect && sp && sp->rect.width > 0 && sp->rect.height > 0) {
        float ar = sp->rect.width / sp->rect.height;
        if (r.width / r.height > ar) {
            float w = r.height * ar;
            r = {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
        } else {
            float h = r.width / ar;
            r = {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
        }
    }
    if (img->type == Image::Type::Filled) {
        float f = Mathf::Clamp01(img->fillAmount);
        if (f <= 0) return;
        if (img->fillMethod == Image::FillMethod::Horizontal || img->fillMethod == Image::FillMethod::Vertical) {
            int ax = img->fillMethod == Image::FillMethod::Horizontal ? 0 : 1;
            bool fromEnd = img->fillOrigin == 1;
            float* rp = ax == 0 ? &r.x : &r.y;
            float* rs = ax == 0 ? &r.width : &r.height;
            float* up = ax == 0 ? &uv.x : &uv.y;
            float* us = ax == 0 ? &uv.width : &uv.height;
            if (fromEnd) {
                *rp += *rs * (1 - f);
                *up += *us * (1 - f);
            }
            *rs *= f;
            *us *= f;
            EmitQuad(p, m, r, uv, col, base);
            return;
        }
        // Radial: a fan from the centre, clockwise from the top.
        const int steps = 64;
        int n = std::max(1, static_cast<int>(std::ceil(steps * f)));
        Vector2 c{r.x + r.width / 2, r.y + r.height / 2};
        auto edge = [&](float t) {
            float ang = Mathf::PI / 2 - (img->fillClockwise ? 1 : -1) * t * 2 * Mathf::PI;
            Vector2 d{std::cos(ang), std::sin(ang)};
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
        p.cmds.push_back(base);
        return;
    }
    if (img->type == Image::Type::Sliced && sp && (sp->border.x + sp->border.y + sp->border.z + sp->border.w) > 0) {
        float tw = static_cast<float>(sp->texture->width()), th = static_cast<float>(sp->texture->height());
        Vector4 b = sp->border;  // left, bottom, right, top in pixels = units
        float k = std::min({1.0f, r.width / std::max(1.0f, b.x + b.z), r.height / std::max(1.0f, b.y + b.w)});
        float xs[4] = {r.xMin(), r.xMin() + b.x * k, r.xMax() - b.z * k, r.xMax()};
        float ys[4] = {r.yMin(), r.yMin() + b.y * k, r.yMax() - b.w * k, r.yMax()};
        float us[4] = {sp->rect.xMin() / tw, (sp->rect.xMin() + b.x) / tw, (sp->rect.xMax() - b.z) / tw, sp->rect.xMax() / tw};
        float vs[4] = {sp->rect.yMin() / th, (sp->rect.yMin() + b.y) / th, (sp->rect.yMax() - b.w) / th, sp->rect.yMax() / th};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                EmitQuad(p, m, {xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]},
                         {us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]}, col, base);
        return;
    }
    EmitQuad(p, m, r, uv, col, base);
}

void GlRenderer::BuildNode(GameObject* go, bool clip, Rect cr) {
    if (!go->activeSelf()) return;
    auto* mask = go->GetComponent<Mask>();
    bool masking = mask && mask->enabled();
    for (auto& c : go->components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (!g || !g->enabled() || g->IsDestroyRequested()) continue;
        if (masking && !mask->showMaskGraphic) continue;
        if (dynamic_cast<RectMask2D*>(mask) && masking && g->color.a <= 0) continue;
        EmitGraphic(g, clip, cr);
    }
    if (masking)
        if (auto* rt = dynamic_cast<RectTransform*>(go->transform())) {
            Rect w = rt->worldRect();
            if (clip) {
                float x0 = std::max(w.x, cr.x), y0 = std::max(w.y, cr.y);
                float x1 = std::min(w.xMax(), cr.xMax()), y1 = std::min(w.yMax(), cr.yMax());
                w = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
            }
            clip = true;
            cr = w;
        }
    for (auto& ch : go->children()) BuildNode(ch.get(), clip, cr);
}

void GlRenderer::BuildCanvas(Canvas& canvas) {
    if (canvas.renderMode == RenderMode::WorldSpace) {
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
    pass.vx = static_cast<int>(std::lround(cam.rect.x * fw));
    pass.vy = static_cast<int>(std::lround(cam.rect.y * fh));
    pass.vw = cam.pixelWidth();
    pass.vh = cam.pixelHeight();
    pass.clearColor = cam.clearFlags == CameraClearFlags::SolidColor || cam.clearFlags == CameraClearFlags::Skybox;
    pass.clearDepth = cam.clearFlags != CameraClearFlags::Nothing;
    pass.background = cam.backgroundColor;
    std::vector<Scene*> scenes = {SceneManager::GetActiveScene()};
    if (SceneManager::DontDestroyScene() != scenes[0]) scenes.push_back(SceneManager::DontDestroyScene());
    std::vector<Renderer*> renderers;
    // Renderers of active objects in hierarchy order (no per-node vectors: this runs every frame).
    struct Walk {
        static void Collect(GameObject* go, std::vector<Renderer*>& out) {
            if (!go->activeSelf()) return;
            for (auto& c : go->components())
                if (auto* r = dynamic_cast<Renderer*>(c.get())) out.push_back(r);
            for (auto& ch : go->children()) Collect(ch.get(), out);
        }
    };
    for (Scene* s : scenes)
        for (auto& root : s->rootObjects()) Walk::Collect(root.get(), renderers);
    {
        {
            for (Renderer* rd : renderers) {
                if (!rd->enabled() || rd->IsDestroyRequested() || !cam.CullsLayer(rd->gameObject()->layer)) continue;
                Matrix4 m = rd->transform()->localToWorldMatrix();
                Cmd base;
                ApplyMaterial(base, rd->material.get());
                if (auto* sr = dynamic_cast<SpriteRenderer*>(rd)) {
                    const Sprite* sp = sr->sprite.get();
                    if (!sp || !sp->texture) continue;
                    base.tex = sp->texture;
                    float tw = static_cast<float>(sp->texture->width()), th = static_cast<float>(sp->texture->height());
                    float w = sp->rect.width / sp->pixelsPerUnit, h = sp->rect.height / sp->pixelsPerUnit;
                    Rect l{-sp->pivot.x * w, -sp->pivot.y * h, w, h};
                    Rect uv{sp->rect.x / tw, sp->rect.y / th, sp->rect.width / tw, sp->rect.height / th};
                    if (sr->flipX) uv = {uv.xMax(), uv.y, -uv.width, uv.height};
                    if (sr->flipY) uv = {uv.x, uv.yMax(), uv.width, -uv.height};
                    EmitQuad(pass, m, l, uv, sr->color, base);
                } else if (auto* lr = dynamic_cast<LineRenderer*>(rd)) {
                    auto pts = lr->positions();
                    if (lr->loop && pts.size() > 2) pts.push_back(pts.front());
                    if (pts.size() < 2) continue;
                    base.first = static_cast<int>(_verts.size());
                    for (size_t i = 0; i + 1 < pts.size(); ++i) {
                        Vector3 a = lr->useWorldSpace ? pts[i] : Vector3(m * Vector4(pts[i], 1));
                        Vector3 b = lr->useWorldSpace ? pts[i + 1] : Vector3(m * Vector4(pts[i + 1], 1));
                        float t0 = static_cast<float>(i) / (pts.size() - 1), t1 = static_cast<float>(i + 1) / (pts.size() - 1);
                        float w0 = Mathf::LerpUnclamped(lr->startWidth, lr->endWidth, t0) * lr->widthMultiplier * 0.5f;
                        float w1 = Mathf::LerpUnclamped(lr->startWidth, lr->endWidth, t1) * lr->widthMultiplier * 0.5f;
                        Color c0 = glm::mix(lr->startColor, lr->endColor, t0), c1 = glm::mix(lr->startColor, lr->endColor, t1);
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
                } else if (auto* tm = dynamic_cast<TextMesh*>(rd)) {
                    TextRequest req;
                    req.fontFile = tm->font ? tm->font->filePath : Font::Default()->filePath;
                    req.pixelSize = tm->fontSize > 0 ? tm->fontSize : 13;
                    req.lineSpacing = tm->lineSpacing;
                    req.align = static_cast<int>(tm->alignment);
                    req.text = tm->text;
                    TextPicture* pic = _text.Get(req, _frame);
                    if (!pic) continue;
                    base.text = pic;
                    float k = tm->characterSize * 0.1f;
                    float w = pic->width * k, h = pic->height * k;
                    int a = static_cast<int>(tm->anchor);
                    float x = -(a % 3) * 0.5f * w, y = -(2 - a / 3) * 0.5f * h;
                    EmitQuad(pass, m, {x, y, w, h}, {0, 1, 1, -1}, tm->color, base);
                } else if (auto* mf = rd->GetComponent<MeshFilter>(); mf && mf->mesh && dynamic_cast<MeshRenderer*>(rd)) {
                    const Mesh& mesh = *mf->mesh;
                    base.first = static_cast<int>(_verts.size());
                    for (int idx : mesh.triangles) {
                        if (idx < 0 || idx >= mesh.vertexCount()) continue;
                        Vector4 w = m * Vector4(mesh.vertices[idx], 1);
                        Vector2 uv = idx < static_cast<int>(mesh.uv.size()) ? mesh.uv[idx] : Vector2(0);
                        Color c = idx < static_cast<int>(mesh.colors.size()) ? mesh.colors[idx] : Colors::white;
                        _verts.push_back({w.x, w.y, w.z, uv.x, uv.y, c.r, c.g, c.b, c.a});
                    }
                    base.count = static_cast<int>(_verts.size()) - base.first;
                    if (base.count > 0) pass.cmds.push_back(base);
                }
            }
        }
    }
}

uint64_t GlRenderer::Build() {
    ++_frame;
    _passes.clear();
    _verts.clear();
    Canvas::ForceUpdateCanvases();
    for (Camera* cam : Camera::allCameras()) {
        _passes.emplace_back();
        BuildCameraPass(*cam, _passes.back());
    }
    _passes.emplace_back();
    _ui = &_passes.back();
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
            h.Bytes(&_verts[c.first], static_cast<size_t>(c.count) * sizeof(Vtx));
            h.Add(c.count);
            h.Add(c.text);
            h.Add(c.tex.get());
            if (c.tex) {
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
            c.bounds = c.count ? Rect{x0, y0, x1 - x0, y1 - y0} : Rect{};
            c.reduction = isUi && c.count ? ReductionFor(c, u1 - u0, v1 - v0) : 0;
            c.opaqueVertices = true;
            for (int i = c.first; i < c.first + c.count && c.opaqueVertices; ++i) c.opaqueVertices = _verts[i].a >= 1;
            c.whiteVertices = c.opaqueVertices;
            for (int i = c.first; i < c.first + c.count && c.whiteVertices; ++i)
                c.whiteVertices = _verts[i].r == 1 && _verts[i].g == 1 && _verts[i].b == 1;
        }
        if (!isUi) cams.Add(ph.h);
        all.Add(ph.h);
    }
    _camHash = cams.h;
    for (const TextRasterizer::Evicted& t : _text.Evict(_frame, kTextCacheBytes)) {
        if (beforeGl) beforeGl();
        KeepSpare(t);
    }
    if (stageUploads) StageUploads();
    return all.h;
}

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
            if (now[i].hash != _prevUi[i].first) {
                add(now[i].bounds);
                add(_prevUi[i].second);
            }
    } else {
        std::unordered_multiset<uint64_t> before, after;
        for (auto& [h, r] : _prevUi) before.insert(h);
        for (auto& c : now) after.insert(c.hash);
        for (auto& c : now)
            if (auto it = before.find(c.hash); it != before.end()) before.erase(it);
            else add(c.bounds);
        for (auto& [h, r] : _prevUi)
            if (auto it = after.find(h); it != after.end()) after.erase(it);
            else add(r);
    }
    if (x1 < x0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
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

void GlRenderer::DrawPass(const Pass& p, uint32_t fallbackFbo, int fbW, int fbH) {
    uint32_t fbo = fallbackFbo;
    if (p.target) {
        GlTarget& t = TargetFor(*p.target);
        fbo = t.fbo;
        fbW = t.w;
        fbH = t.h;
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
        const bool dimmed = dim > 0;
        // A black dim already darkened this draw's vertex colours.
        const bool white = c.whiteVertices && !(folding && _vertsDimmed[ci]);
        const bool matWhite = IsWhite(c.matColor);
        // Black dims over plain draws went into their vertex colours; what is
        // still dimmed here takes the general program.
        Program& want = dimmed  ? _general
                        : solid ? (matWhite ? _color : _solid)
                        : plain ? (matWhite ? (white ? _texture : _texColor) : _plain)
                                : _general;
        if (!Ready(want)) continue;  // logged once when linking failed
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
    for (auto& c : _ui->cmds) _prevUi.emplace_back(c.hash, c.bounds);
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

// The finished frame onto the window: a textured quad rather than a
// framebuffer blit, whose first use makes the software rasteriser build a
// whole pipeline of its own (tens of milliseconds at start-up). Only the
// repainted rectangle when `whole` is false (the countdown's second).
void GlRenderer::CopyToWindow(int winW, int winH, bool whole) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, winW, winH);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    if (whole) {
        glDisable(GL_SCISSOR_TEST);
    } else {
        glEnable(GL_SCISSOR_TEST);
        glScissor(_dx, _dy, _dw, _dh);
    }
    // Same size, same order: the rasteriser copies it as plain memory.
    glUseProgram(_texture.id);
    const Matrix4 identity{1.0f};
    glUniformMatrix4fv(_texture.mvp, 1, GL_FALSE, &identity[0][0]);
    _texture.pass = 0;  // the next pass sets its own matrix again
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _screen.color);
    GLint f = winW == _w && winH == _h ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
    glBindVertexArray(_copyVao);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glBindVertexArray(_vao);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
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

bool GlRenderer::ReadPixels(RenderTexture* src, int x, int y, int w, int h, std::vector<uint8_t>& rgba) {
    if (beforeGl) beforeGl();
    uint32_t fbo;
    int fw, fh;
    if (src) {
        GlTarget& t = TargetFor(*src);
        fbo = t.fbo;
        fw = t.w;
        fh = t.h;
    } else {
        EnsureFrameTarget();
        if (_targetStale && _ui) {
            // The last frame went straight to the window: draw it again here.
            int calls = _lastDrawCalls;
            int64_t touched = _lastTouched;
            bool cameraOnScreen = false;
            for (const Pass& p : _passes) cameraOnScreen = cameraOnScreen || (p.camera && !p.target);
            RenderPasses(_screen.fbo, false, cameraOnScreen);
            _lastDrawCalls = calls;
            _lastTouched = touched;
            _targetStale = false;
        }
        fbo = _screen.fbo;
        fw = _w;
        fh = _h;
    }
    rgba.assign(static_cast<size_t>(w) * h * 4, 0);
    int x0 = std::max(0, x), y0 = std::max(0, y), x1 = std::min(fw, x + w), y1 = std::min(fh, y + h);
    if (x1 <= x0 || y1 <= y0) return true;
    std::vector<uint8_t> part(static_cast<size_t>(x1 - x0) * (y1 - y0) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glReadPixels(x0, y0, x1 - x0, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE, part.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    for (int row = 0; row < y1 - y0; ++row)
        std::memcpy(&rgba[(static_cast<size_t>(row + y0 - y) * w + (x0 - x)) * 4], &part[static_cast<size_t>(row) * (x1 - x0) * 4],
                    static_cast<size_t>(x1 - x0) * 4);
    return true;
}

}  // namespace engine
