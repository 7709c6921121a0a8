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
