// The renderer's programs: the shaders, linked when a draw first needs one,
// the vertex layout, and the warm-up that has the driver build the first
// frame's pipelines ahead.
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

}  // namespace engine
