/*
 * Opens an EGL display, preferring Mesa's surfaceless platform, and makes an OpenGL 3.3 core
 * context current on it with no surface bound. Create goes through display, API, config and
 * context in that order, and a step it cannot do without returns through Fail with the reason. The
 * destructor releases what Create got as far as storing.
 */
#include "render/OffscreenContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>

namespace vm::render {
namespace {

// Returns false so a caller can pass the result straight on. It has to run before another EGL
// call, since eglGetError reports on the latest call alone.
bool Fail(std::string* error, const char* what) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%04x", static_cast<unsigned>(eglGetError()));
  if (error) *error = std::string(what) + " (EGL error " + code + ")";
  return false;
}

EGLDisplay SurfacelessDisplay() {
  // Mesa's surfaceless platform needs no X server or device node of a display.
  EGLDisplay display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (display == EGL_NO_DISPLAY) display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
  return display;
}

}  // namespace

OffscreenContext::~OffscreenContext() {
  if (!display_) return;
  // eglDestroyContext leaves a context alive while it is current, so it is released first.
  eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (context_) eglDestroyContext(display_, context_);
  // The display is shared by every context of the process, so it stays initialised.
}

bool OffscreenContext::Create(std::string* error) {
  EGLDisplay display = SurfacelessDisplay();
  if (display == EGL_NO_DISPLAY) return Fail(error, "no EGL display");
  if (!eglInitialize(display, nullptr, nullptr)) return Fail(error, "EGL display refused to initialise");
  display_ = display;
  // The bound API decides what eglCreateContext makes and starts out as OpenGL ES, so this must
  // come before the context.
  if (!eglBindAPI(EGL_OPENGL_API)) return Fail(error, "EGL has no desktop OpenGL");
  // Surfaceless displays offer pbuffer configs only; a context without any config also serves.
  const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
  EGLConfig config = EGL_NO_CONFIG_KHR;
  EGLint configs = 0;
  if (!eglChooseConfig(display, configAttributes, &config, 1, &configs) || configs < 1) config = EGL_NO_CONFIG_KHR;
  const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                      EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                      EGL_NONE};
  context_ = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
  if (context_ == EGL_NO_CONTEXT) return Fail(error, "no OpenGL 3.3 core context");
  if (!MakeCurrent()) return Fail(error, "the context cannot be made current");
  return true;
}

bool OffscreenContext::MakeCurrent() {
  return display_ && context_ && eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_);
}

}  // namespace vm::render
