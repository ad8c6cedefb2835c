// SPDX-License-Identifier: MIT
#include "engine/render/gl_shared.h"

#include <string_view>

#include <time.h>

#include <string>

namespace rh::gfx::detail {

namespace {

// Builds GL programs from shader source, rewrites that source for variants, and sets blending for
// the render passes. linkProgram() sends both stages through compile(), which logs and deletes a
// shader that fails and returns 0, so 0 means failure all the way up. The overdraw view needs two
// halves together: countingShader() changes what a fragment writes, and the gCounting flag makes
// useBlend() add those writes up. Calls that reach gl() need a current context.
GLuint compile(GLenum type, const char* src, const char* name, Log* log) {
  GLuint s = gl().glCreateShader(type);
  gl().glShaderSource(s, 1, &src, nullptr);
  gl().glCompileShader(s);
  GLint ok = 0;
  gl().glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char buf[2048];
    gl().glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
    if (log) log->error(std::string("RENDER: shader failed to compile, on ") + name + ": " + buf);
    gl().glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

double threadCpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

bool softwareRasteriser() {
  const char* r = reinterpret_cast<const char*>(gl().glGetString(GL_RENDERER));
  // A null renderer string is read as empty, so the answer is then false.
  const std::string_view name = r ? r : "";
  return name.find("llvmpipe") != name.npos || name.find("softpipe") != name.npos || name.find("swrast") != name.npos;
}

std::string withDefine(const char* source, const char* define) {
  std::string s = source;
  // GLSL wants #version ahead of everything but comments and blank space, so the define goes in
  // after the first line, not at the top.
  size_t eol = s.find('\n');
  s.insert(eol == std::string::npos ? s.size() : eol + 1, std::string("#define ") + define + "\n");
  return s;
}

std::string countingShader(const char* fs) {
  std::string s = fs;
  const std::string entry = "void main()";
  // The match is exact: a source that spells its entry point differently comes back unchanged and
  // is not counted.
  size_t at = s.find(entry);
  if (at == std::string::npos) return s;
  // The old body still runs, so its discards still drop fragments from the count; the new main
  // then overwrites the colour. The source must name its output fragColor.
  s.replace(at, entry.size(), "void shadeFragment()");
  s += "\nvoid main() {\n  shadeFragment();\n  fragColor = vec4(1.0 / 255.0, 0.0, 0.0, 0.0);\n}\n";
  return s;
}

namespace {
bool gCounting = false;  // one GL context a process: the view is the process's
}  // namespace

void setCountingFragments(bool on) { gCounting = on; }
bool countingFragments() { return gCounting; }

void useBlend(Blend mode) {
  if (gCounting) {
    gl().glEnable(GL_BLEND);
    // One plus one for colour and alpha: three fragments on a cleared pixel leave 3/255 red,
    // whichever mode the caller asked for.
    gl().glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ONE, GL_ONE);
    return;
  }
  switch (mode) {
    case Blend::Off:
      gl().glDisable(GL_BLEND);
      break;
    case Blend::Alpha:
      gl().glEnable(GL_BLEND);
      // Alpha has its own factors so that coverage builds up: 0.5 drawn over 0.5 gives 0.5 + 0.5 *
      // 0.5 = 0.75.
      gl().glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case Blend::Additive:
      gl().glEnable(GL_BLEND);
      // Zero and one for alpha leave the target's alpha as it was; only colour is added.
      gl().glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
      break;
  }
}

GLuint linkProgram(const char* vs, const char* fs, const char* name, Log* log, bool retrievable) {
  // Both stages are compiled before either is checked, so one run logs the errors of both.
  GLuint v = compile(GL_VERTEX_SHADER, vs, name, log), f = compile(GL_FRAGMENT_SHADER, fs, name, log);
  if (!v || !f) {
    if (v) gl().glDeleteShader(v);
    if (f) gl().glDeleteShader(f);
    return 0;
  }
  GLuint p = gl().glCreateProgram();
  gl().glAttachShader(p, v);
  gl().glAttachShader(p, f);
  // The hint only takes effect at the next link, so it has to come before glLinkProgram.
  if (retrievable) gl().glProgramParameteri(p, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
  gl().glLinkProgram(p);
  // Attached shaders are only marked for deletion here; GL frees them when the program goes.
  gl().glDeleteShader(v);
  gl().glDeleteShader(f);
  GLint ok = 0;
  gl().glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char buf[2048];
    gl().glGetProgramInfoLog(p, sizeof buf, nullptr, buf);
    if (log) log->error(std::string("RENDER: shader failed to link, on ") + name + ": " + buf);
    gl().glDeleteProgram(p);
    return 0;
  }
  return p;
}

}  // namespace rh::gfx::detail
