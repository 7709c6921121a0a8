// The renderer's frame target: the off-screen picture frames are drawn into,
// made when a frame is first drawn there, the targets of cameras drawn to a
// texture, the copy to the window and the read-back.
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

using gl::TexImage;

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

void GlRenderer::ReleaseFrameTarget() {
    if (!_screen.fbo) return;
    if (beforeGl) beforeGl();
    glDeleteFramebuffers(1, &_screen.fbo);
    glDeleteTextures(1, &_screen.color);
    if (_screen.depth) glDeleteRenderbuffers(1, &_screen.depth);
    _screen = {};
    // Nothing of the last picture is kept to repaint a part over.
    _fullNext = true;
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
