#pragma once
// The OpenGL the window draws with: OpenGL 3.3 core through libepoxy on the desktop, OpenGL ES 3.0
// (WebGL 2) through Emscripten's headers in the page; CMake chooses (KIKO_GL_ES). The renderer
// calls only what both have; its shaders are written once, after the header of the version here.

#if defined(KIKO_GL_ES)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace kiko::window {

/// What goes before every shader source (Dear ImGui's too): the GLSL version; then, for ours, the
/// precisions ES asks for.
#if defined(KIKO_GL_ES)
inline constexpr const char* kShaderVersion = "#version 300 es\n";
inline constexpr const char* kShaderPrecision = "precision highp float;\nprecision highp sampler2DShadow;\n";
#else
inline constexpr const char* kShaderVersion = "#version 330 core\n";
inline constexpr const char* kShaderPrecision = "";
#endif

}  // namespace kiko::window
