// The OpenGL ES 3.0 entry points the engine uses, loaded at run time through SDL_GL_GetProcAddress so
// that the same code runs on any driver (desktop GLX or EGL, Android). Use them inside engine code with
// `using namespace engine::gl;`; the GLES3 header is included without its prototypes, so nothing else
// of the same name is in scope.
#pragma once

#ifndef GL_GLES_PROTOTYPES
#define GL_GLES_PROTOTYPES 0
#endif
#include <GLES3/gl3.h>

#include <string>

#define MATCHFALL_GL_FUNCTIONS(X)                                    \
    X(PFNGLACTIVETEXTUREPROC, glActiveTexture)                       \
    X(PFNGLATTACHSHADERPROC, glAttachShader)                         \
    X(PFNGLBINDBUFFERPROC, glBindBuffer)                             \
    X(PFNGLBINDFRAMEBUFFERPROC, glBindFramebuffer)                   \
    X(PFNGLBINDRENDERBUFFERPROC, glBindRenderbuffer)                 \
    X(PFNGLBINDTEXTUREPROC, glBindTexture)                           \
    X(PFNGLBINDVERTEXARRAYPROC, glBindVertexArray)                   \
    X(PFNGLBLENDFUNCSEPARATEPROC, glBlendFuncSeparate)               \
    X(PFNGLBUFFERDATAPROC, glBufferData)                             \
    X(PFNGLBUFFERSUBDATAPROC, glBufferSubData)                       \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, glCheckFramebufferStatus)     \
    X(PFNGLCLEARPROC, glClear)                                       \
    X(PFNGLCLEARCOLORPROC, glClearColor)                             \
    X(PFNGLCLEARDEPTHFPROC, glClearDepthf)                           \
    X(PFNGLCOLORMASKPROC, glColorMask)                               \
    X(PFNGLCOMPILESHADERPROC, glCompileShader)                       \
    X(PFNGLCREATEPROGRAMPROC, glCreateProgram)                       \
    X(PFNGLCREATESHADERPROC, glCreateShader)                         \
    X(PFNGLCULLFACEPROC, glCullFace)                                 \
    X(PFNGLDELETEBUFFERSPROC, glDeleteBuffers)                       \
    X(PFNGLDELETEFRAMEBUFFERSPROC, glDeleteFramebuffers)             \
    X(PFNGLDELETEPROGRAMPROC, glDeleteProgram)                       \
    X(PFNGLDELETERENDERBUFFERSPROC, glDeleteRenderbuffers)           \
    X(PFNGLDELETESHADERPROC, glDeleteShader)                         \
    X(PFNGLDELETETEXTURESPROC, glDeleteTextures)                     \
    X(PFNGLDELETEVERTEXARRAYSPROC, glDeleteVertexArrays)             \
    X(PFNGLDEPTHFUNCPROC, glDepthFunc)                               \
    X(PFNGLDEPTHMASKPROC, glDepthMask)                               \
    X(PFNGLDISABLEPROC, glDisable)                                   \
    X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, glDisableVertexAttribArray) \
    X(PFNGLDRAWARRAYSPROC, glDrawArrays)                             \
    X(PFNGLDRAWARRAYSINSTANCEDPROC, glDrawArraysInstanced)           \
    X(PFNGLDRAWBUFFERSPROC, glDrawBuffers)                           \
    X(PFNGLDRAWELEMENTSPROC, glDrawElements)                         \
    X(PFNGLENABLEPROC, glEnable)                                     \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, glEnableVertexAttribArray)   \
    X(PFNGLFINISHPROC, glFinish)                                     \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, glFramebufferRenderbuffer)   \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, glFramebufferTexture2D)         \
    X(PFNGLFRONTFACEPROC, glFrontFace)                               \
    X(PFNGLGENBUFFERSPROC, glGenBuffers)                             \
    X(PFNGLGENERATEMIPMAPPROC, glGenerateMipmap)                     \
    X(PFNGLGENFRAMEBUFFERSPROC, glGenFramebuffers)                   \
    X(PFNGLGENRENDERBUFFERSPROC, glGenRenderbuffers)                 \
    X(PFNGLGENTEXTURESPROC, glGenTextures)                           \
    X(PFNGLGENVERTEXARRAYSPROC, glGenVertexArrays)                   \
    X(PFNGLGETERRORPROC, glGetError)                                 \
    X(PFNGLGETINTEGERVPROC, glGetIntegerv)                           \
    X(PFNGLGETPROGRAMINFOLOGPROC, glGetProgramInfoLog)               \
    X(PFNGLGETPROGRAMIVPROC, glGetProgramiv)                         \
    X(PFNGLGETSHADERINFOLOGPROC, glGetShaderInfoLog)                 \
    X(PFNGLGETSHADERIVPROC, glGetShaderiv)                           \
    X(PFNGLGETSTRINGPROC, glGetString)                               \
    X(PFNGLGETUNIFORMLOCATIONPROC, glGetUniformLocation)             \
    X(PFNGLINVALIDATEFRAMEBUFFERPROC, glInvalidateFramebuffer)       \
    X(PFNGLLINKPROGRAMPROC, glLinkProgram)                           \
    X(PFNGLPIXELSTOREIPROC, glPixelStorei)                           \
    X(PFNGLPOLYGONOFFSETPROC, glPolygonOffset)                       \
    X(PFNGLREADBUFFERPROC, glReadBuffer)                             \
    X(PFNGLREADPIXELSPROC, glReadPixels)                             \
    X(PFNGLRENDERBUFFERSTORAGEPROC, glRenderbufferStorage)           \
    X(PFNGLSCISSORPROC, glScissor)                                   \
    X(PFNGLSHADERSOURCEPROC, glShaderSource)                         \
    X(PFNGLRELEASESHADERCOMPILERPROC, glReleaseShaderCompiler)       \
    X(PFNGLTEXIMAGE2DPROC, glTexImage2D)                             \
    X(PFNGLTEXSTORAGE2DPROC, glTexStorage2D)                         \
    X(PFNGLTEXPARAMETERIPROC, glTexParameteri)                       \
    X(PFNGLUNIFORM1FPROC, glUniform1f)                               \
    X(PFNGLUNIFORM1IPROC, glUniform1i)                               \
    X(PFNGLUNIFORM2FPROC, glUniform2f)                               \
    X(PFNGLUNIFORM3FPROC, glUniform3f)                               \
    X(PFNGLUNIFORM4FPROC, glUniform4f)                               \
    X(PFNGLUNIFORMMATRIX4FVPROC, glUniformMatrix4fv)                 \
    X(PFNGLUSEPROGRAMPROC, glUseProgram)                             \
    X(PFNGLVERTEXATTRIB4FPROC, glVertexAttrib4f)                     \
    X(PFNGLVERTEXATTRIBDIVISORPROC, glVertexAttribDivisor)           \
    X(PFNGLVERTEXATTRIBPOINTERPROC, glVertexAttribPointer)           \
    X(PFNGLVIEWPORTPROC, glViewport)

namespace engine::gl {

#define MATCHFALL_GL_DECLARE(type, name) extern type name;
MATCHFALL_GL_FUNCTIONS(MATCHFALL_GL_DECLARE)
#undef MATCHFALL_GL_DECLARE

// Loads every entry point from the current context's driver. Returns an empty string, or why not (no
// current context, or the entry points the driver lacks). Safe to call again: the entry points are
// loaded again only for a different context.
std::string LoadFunctions();
// Called when the context goes (its GL library may be unloaded): nothing may call GL until the next load.
void ForgetFunctions();
bool FunctionsLoaded();
// True while an SDL GL context is current on this thread: GL objects may be deleted.
bool ContextCurrent();

// How every texture of ours is sampled, on the texture bound to `target`: linear magnification and
// clamped edges (also in depth for cube maps); minFilter says how it shrinks.
inline void SetClampedSampling(GLenum target, GLint minFilter = GL_LINEAR) {
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(target, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (target == GL_TEXTURE_CUBE_MAP) glTexParameteri(target, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
}

}  // namespace engine::gl
