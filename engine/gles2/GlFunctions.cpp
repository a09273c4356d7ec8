// Loading the GL entry points through the host's loader and turning GL error codes into exceptions.
#include "engine/gles2/GlFunctions.h"

#include <cstdio>
#include <string>

#include "engine/base/Error.h"

namespace eng::gles2::gl {

// Defines one null pointer per entry in QP_GL_FUNCTIONS, which loadFunctions() fills by looking up
// "gl" plus the name. Nothing here may be called before that succeeds, checkError() included,
// since it goes through the loaded GetError.
#define QP_GL_DEFINE(type, name) type name = nullptr;
QP_GL_FUNCTIONS(QP_GL_DEFINE)
#undef QP_GL_DEFINE

void loadFunctions(ProcLoader load) {
    if (!load) throw EngineError("OpenGL: no function to load the entry points with");
#define QP_GL_LOAD(type, name)                                        \
    name = reinterpret_cast<type>(load("gl" #name));   \
    if (!name) throw EngineError(std::string("OpenGL: the driver has no entry point gl") + #name);
    QP_GL_FUNCTIONS(QP_GL_LOAD)
#undef QP_GL_LOAD
}

void checkError(const char* where) {
    std::string codes;
    // GL can hold several error flags, so they are read until none is left; the limit of eight
    // ends the loop even if GetError keeps answering with a code.
    for (int i = 0; i < 8; ++i) {
        GLenum e = GetError();
        if (e == GL_NO_ERROR) break;
        char buf[16];
        std::snprintf(buf, sizeof buf, "%s0x%04x", codes.empty() ? "" : ", ", e);
        codes += buf;
    }
    if (!codes.empty()) throw EngineError(std::string("OpenGL error in ") + where + ": " + codes);
}

}  // namespace eng::gles2::gl
