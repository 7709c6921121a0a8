#pragma once
// The one place that names the GL loader and the GLSL dialect. The desktop
// build speaks OpenGL 3.3 core through libepoxy; the browser build speaks
// OpenGL ES 3.0 (WebGL2). Every GL call the renderer makes exists in both,
// so the renderer and its shader bodies are written once.
#include <string>

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace engine {

// How pictures are kept on the GPU. The software rasteriser has fast paths
// (a plain copy, a texture sampled with no arithmetic) only for textures and
// targets stored blue-first, as a desktop window is: there pictures and
// frame targets are stored so, uploaded from our red-first bytes swapped.
// WebGL has only red-first storage.
#ifdef __EMSCRIPTEN__
constexpr GLint kTexInternalFormat = GL_RGBA8;
constexpr GLenum kTexUploadFormat = GL_RGBA;
constexpr bool kTexSwapRedBlue = false;
#else
constexpr GLint kTexInternalFormat = GL_RGBA;  // unsized: the driver keeps the upload's order
constexpr GLenum kTexUploadFormat = GL_BGRA;
constexpr bool kTexSwapRedBlue = true;
#endif

// A shader's full text: this build's dialect header, then the body. Bodies
// mark what needs full precision on ES (texture coordinates) as highp;
// desktop GLSL accepts the qualifier and ignores it.
inline std::string GlslSource(const char* body) {
#ifdef __EMSCRIPTEN__
    std::string s = "#version 300 es\nprecision mediump float;\n";
#else
    std::string s = "#version 330 core\n";
#endif
    return s + body;
}

}  // namespace engine
