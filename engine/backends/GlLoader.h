// The OpenGL entry points the renderer uses, loaded at run time from the context's
// GetProcAddress (SDL_GL_GetProcAddress). Only the OpenGL ES 3.0 API is declared (GLES3/gl3.h
// without prototypes), so anything outside the subset shared by GL 3.3 core and ES 3.0 fails to
// compile. Calls go through ws_gl* pointers under the usual gl* names. Backends only.
#pragma once

// Must come before the include: gl3.h otherwise defaults this macro to 1 and declares a prototype
// for each entry point. With 0 it still supplies the GL types, the GL_ constants and the
// PFNGL...PROC pointer types that the list below needs. With prototypes on, a call to a function
// that isn't listed, such as glDrawArraysInstanced, would compile and only be settled by the
// linker; with them off, the compiler rejects it as an undeclared name. gl3.h has an include
// guard, so the 0 has no effect in a source file that already included it with prototypes on.
#define GL_GLES_PROTOTYPES 0
#include <GLES3/gl3.h>

// One list drives the declarations below and, in GlLoader.cpp, the definitions and the loading, so
// the three can't drift apart. The glClear entry, for example, becomes an extern PFNGLCLEARPROC
// ws_glClear, then its definition set to nullptr, then an assignment from loader("glClear").
// Nothing separates the entries, so the macro passed as X has to bring its own semicolon. Each
// line but the last ends in a backslash, and a // comment inside the list would swallow the
// entries after it. Every entry is required: a single name the loader returns null for makes
// loadGlFunctions return false.
#define WS_GL_FUNCTIONS(X)                                          \
    X(PFNGLACTIVETEXTUREPROC, glActiveTexture)                          \
    X(PFNGLATTACHSHADERPROC, glAttachShader)                            \
    X(PFNGLBINDBUFFERPROC, glBindBuffer)                                \
    X(PFNGLBINDFRAMEBUFFERPROC, glBindFramebuffer)                      \
    X(PFNGLBINDRENDERBUFFERPROC, glBindRenderbuffer)                    \
    X(PFNGLBINDTEXTUREPROC, glBindTexture)                              \
    X(PFNGLBINDVERTEXARRAYPROC, glBindVertexArray)                      \
    X(PFNGLBLENDFUNCPROC, glBlendFunc)                                  \
    X(PFNGLBLITFRAMEBUFFERPROC, glBlitFramebuffer)                      \
    X(PFNGLBUFFERDATAPROC, glBufferData)                                \
    X(PFNGLBUFFERSUBDATAPROC, glBufferSubData)                          \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, glCheckFramebufferStatus)        \
    X(PFNGLCLEARPROC, glClear)                                          \
    X(PFNGLCLEARCOLORPROC, glClearColor)                                \
    X(PFNGLCOLORMASKPROC, glColorMask)                                  \
    X(PFNGLCOMPILESHADERPROC, glCompileShader)                          \
    X(PFNGLCREATEPROGRAMPROC, glCreateProgram)                          \
    X(PFNGLCREATESHADERPROC, glCreateShader)                            \
    X(PFNGLCULLFACEPROC, glCullFace)                                    \
    X(PFNGLDELETEBUFFERSPROC, glDeleteBuffers)                          \
    X(PFNGLDELETEFRAMEBUFFERSPROC, glDeleteFramebuffers)                \
    X(PFNGLDELETEPROGRAMPROC, glDeleteProgram)                          \
    X(PFNGLDELETERENDERBUFFERSPROC, glDeleteRenderbuffers)              \
    X(PFNGLDELETESHADERPROC, glDeleteShader)                            \
    X(PFNGLDELETETEXTURESPROC, glDeleteTextures)                        \
    X(PFNGLDELETEVERTEXARRAYSPROC, glDeleteVertexArrays)                \
    X(PFNGLDEPTHFUNCPROC, glDepthFunc)                                  \
    X(PFNGLDEPTHMASKPROC, glDepthMask)                                  \
    X(PFNGLDISABLEPROC, glDisable)                                      \
    X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, glDisableVertexAttribArray)    \
    X(PFNGLDRAWARRAYSPROC, glDrawArrays)                                \
    X(PFNGLDRAWELEMENTSPROC, glDrawElements)                            \
    X(PFNGLDRAWELEMENTSINSTANCEDPROC, glDrawElementsInstanced)          \
    X(PFNGLENABLEPROC, glEnable)                                        \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, glEnableVertexAttribArray)      \
    X(PFNGLFINISHPROC, glFinish)                                        \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, glFramebufferRenderbuffer)      \
    X(PFNGLFRONTFACEPROC, glFrontFace)                                  \
    X(PFNGLGENBUFFERSPROC, glGenBuffers)                                \
    X(PFNGLGENERATEMIPMAPPROC, glGenerateMipmap)                        \
    X(PFNGLGENFRAMEBUFFERSPROC, glGenFramebuffers)                      \
    X(PFNGLGENRENDERBUFFERSPROC, glGenRenderbuffers)                    \
    X(PFNGLGENTEXTURESPROC, glGenTextures)                              \
    X(PFNGLGENVERTEXARRAYSPROC, glGenVertexArrays)                      \
    X(PFNGLGETERRORPROC, glGetError)                                    \
    X(PFNGLGETINTEGERVPROC, glGetIntegerv)                              \
    X(PFNGLGETPROGRAMINFOLOGPROC, glGetProgramInfoLog)                  \
    X(PFNGLGETPROGRAMIVPROC, glGetProgramiv)                            \
    X(PFNGLGETSHADERINFOLOGPROC, glGetShaderInfoLog)                    \
    X(PFNGLGETSHADERIVPROC, glGetShaderiv)                              \
    X(PFNGLGETSTRINGPROC, glGetString)                                  \
    X(PFNGLGETUNIFORMLOCATIONPROC, glGetUniformLocation)                \
    X(PFNGLLINKPROGRAMPROC, glLinkProgram)                              \
    X(PFNGLPIXELSTOREIPROC, glPixelStorei)                              \
    X(PFNGLREADPIXELSPROC, glReadPixels)                                \
    X(PFNGLRENDERBUFFERSTORAGEPROC, glRenderbufferStorage)              \
    X(PFNGLSCISSORPROC, glScissor)                                      \
    X(PFNGLSHADERSOURCEPROC, glShaderSource)                            \
    X(PFNGLTEXIMAGE2DPROC, glTexImage2D)                                \
    X(PFNGLTEXPARAMETERIPROC, glTexParameteri)                          \
    X(PFNGLTEXSUBIMAGE2DPROC, glTexSubImage2D)                          \
    X(PFNGLUNIFORM1FPROC, glUniform1f)                                  \
    X(PFNGLUNIFORM1IPROC, glUniform1i)                                  \
    X(PFNGLUNIFORM2FPROC, glUniform2f)                                  \
    X(PFNGLUNIFORM3FPROC, glUniform3f)                                  \
    X(PFNGLUNIFORM4FPROC, glUniform4f)                                  \
    X(PFNGLUNIFORMMATRIX4FVPROC, glUniformMatrix4fv)                    \
    X(PFNGLUSEPROGRAMPROC, glUseProgram)                                \
    X(PFNGLVERTEXATTRIB4FPROC, glVertexAttrib4f)                        \
    X(PFNGLVERTEXATTRIBDIVISORPROC, glVertexAttribDivisor)              \
    X(PFNGLVERTEXATTRIBPOINTERPROC, glVertexAttribPointer)              \
    X(PFNGLVIEWPORTPROC, glViewport)

// The pointers live at global scope, outside namespace ws, so the aliased names work in code of
// any namespace. The ws_ prefix keeps them apart from functions of the same name that a linked GL
// library may export. A new function needs both an entry in the list and an alias in the block
// below: with the entry alone, the pointer is loaded but a call by its gl name doesn't compile;
// with the alias alone, the call expands to an undeclared ws_ name. Take care to pair the right
// type, since the reinterpret_cast in loadGlFunctions accepts any function pointer type.
#define WS_GL_DECLARE(type, name) extern type ws_##name;
// The definitions in GlLoader.cpp start as nullptr, so a gl call made before loadGlFunctions has
// run goes through a null pointer. When names are missing, the pointers that were found stay set
// and the others are null; a null loader returns false before touching any of them. The aliases
// that follow are object-like macros and replace the name in all code after this header. A GL
// header with prototypes included later would therefore have its glClear turned into ws_glClear,
// which clashes with the pointer declared here.
WS_GL_FUNCTIONS(WS_GL_DECLARE)
#undef WS_GL_DECLARE

#define glActiveTexture ws_glActiveTexture
#define glAttachShader ws_glAttachShader
#define glBindBuffer ws_glBindBuffer
#define glBindFramebuffer ws_glBindFramebuffer
#define glBindRenderbuffer ws_glBindRenderbuffer
#define glBindTexture ws_glBindTexture
#define glBindVertexArray ws_glBindVertexArray
#define glBlendFunc ws_glBlendFunc
#define glBlitFramebuffer ws_glBlitFramebuffer
#define glBufferData ws_glBufferData
#define glBufferSubData ws_glBufferSubData
#define glCheckFramebufferStatus ws_glCheckFramebufferStatus
#define glClear ws_glClear
#define glClearColor ws_glClearColor
#define glColorMask ws_glColorMask
#define glCompileShader ws_glCompileShader
#define glCreateProgram ws_glCreateProgram
#define glCreateShader ws_glCreateShader
#define glCullFace ws_glCullFace
#define glDeleteBuffers ws_glDeleteBuffers
#define glDeleteFramebuffers ws_glDeleteFramebuffers
#define glDeleteProgram ws_glDeleteProgram
#define glDeleteRenderbuffers ws_glDeleteRenderbuffers
#define glDeleteShader ws_glDeleteShader
#define glDeleteTextures ws_glDeleteTextures
#define glDeleteVertexArrays ws_glDeleteVertexArrays
#define glDepthFunc ws_glDepthFunc
#define glDepthMask ws_glDepthMask
#define glDisable ws_glDisable
#define glDisableVertexAttribArray ws_glDisableVertexAttribArray
#define glDrawArrays ws_glDrawArrays
#define glDrawElements ws_glDrawElements
#define glDrawElementsInstanced ws_glDrawElementsInstanced
#define glEnable ws_glEnable
#define glEnableVertexAttribArray ws_glEnableVertexAttribArray
#define glFinish ws_glFinish
#define glFramebufferRenderbuffer ws_glFramebufferRenderbuffer
#define glFrontFace ws_glFrontFace
#define glGenBuffers ws_glGenBuffers
#define glGenerateMipmap ws_glGenerateMipmap
#define glGenFramebuffers ws_glGenFramebuffers
#define glGenRenderbuffers ws_glGenRenderbuffers
#define glGenTextures ws_glGenTextures
#define glGenVertexArrays ws_glGenVertexArrays
#define glGetError ws_glGetError
#define glGetIntegerv ws_glGetIntegerv
#define glGetProgramInfoLog ws_glGetProgramInfoLog
#define glGetProgramiv ws_glGetProgramiv
#define glGetShaderInfoLog ws_glGetShaderInfoLog
#define glGetShaderiv ws_glGetShaderiv
#define glGetString ws_glGetString
#define glGetUniformLocation ws_glGetUniformLocation
#define glLinkProgram ws_glLinkProgram
#define glPixelStorei ws_glPixelStorei
#define glReadPixels ws_glReadPixels
#define glRenderbufferStorage ws_glRenderbufferStorage
#define glScissor ws_glScissor
#define glShaderSource ws_glShaderSource
#define glTexImage2D ws_glTexImage2D
#define glTexParameteri ws_glTexParameteri
#define glTexSubImage2D ws_glTexSubImage2D
#define glUniform1f ws_glUniform1f
#define glUniform1i ws_glUniform1i
#define glUniform2f ws_glUniform2f
#define glUniform3f ws_glUniform3f
#define glUniform4f ws_glUniform4f
#define glUniformMatrix4fv ws_glUniformMatrix4fv
#define glUseProgram ws_glUseProgram
#define glVertexAttrib4f ws_glVertexAttrib4f
#define glVertexAttribDivisor ws_glVertexAttribDivisor
#define glVertexAttribPointer ws_glVertexAttribPointer
#define glViewport ws_glViewport

namespace ws {

/// Signature of SDL_GL_GetProcAddress / eglGetProcAddress.
using GlProcLoader = void* (*)(const char* name);

/// Fills every pointer; false (with the missing names logged) when any is absent.
bool loadGlFunctions(GlProcLoader loader);

}  // namespace ws
