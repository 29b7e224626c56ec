/*
 * Brings up EGL without a window system and wraps the display and context in one owning object.
 * Create hands that object out only once the context is current on the calling thread, so the
 * destructor has both handles to release.
 */
#include "engine/os/egl/Offscreen.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <fmt/format.h>
#include <cstdlib>

namespace nw::gfx {

std::unique_ptr<OffscreenContext> OffscreenContext::Create(std::string* error) {
    // Pictures must not depend on the machine's graphics card: Mesa's software renderer draws
    // the same everywhere. NIGHTWARD_GPU=1 lets a GPU draw instead.
    if (!std::getenv("NIGHTWARD_GPU")) setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    // Asked without a display, as none exists yet. The extension must be listed too:
    // eglGetProcAddress can return a pointer for a function that is not supported.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!getPlatformDisplay || !clientExtensions ||
        std::string(clientExtensions).find("EGL_MESA_platform_surfaceless") == std::string::npos) {
        if (error) *error = "EGL has no surfaceless platform here (install libegl-mesa0 and libgl1-mesa-dri)";
        return nullptr;
    }
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
        if (error) *error = fmt::format("EGL cannot open the surfaceless display (error 0x{:x})", eglGetError());
        return nullptr;
    }
    eglBindAPI(EGL_OPENGL_ES_API);
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    // No config and no surface: there is no default framebuffer, so drawing needs a framebuffer
    // object.
    EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT || !eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        // eglGetError tells only of the latest call, so the message is built before the cleanup
        // below.
        if (error)
            *error =
                fmt::format("EGL cannot make an OpenGL ES 3.0 context without a surface (error 0x{:x})", eglGetError());
        if (context != EGL_NO_CONTEXT) eglDestroyContext(display, context);
        eglTerminate(display);
        return nullptr;
    }
    // The constructor is private, which rules out std::make_unique.
    std::unique_ptr<OffscreenContext> c(new OffscreenContext());
    c->display_ = display;
    c->context_ = context;
    return c;
}

OffscreenContext::~OffscreenContext() {
    // Released first, because EGL puts off destroying a context that is still current.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_, context_);
    eglTerminate(display_);
}

void OffscreenContext::MakeCurrent() { eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_); }

}  // namespace nw::gfx
