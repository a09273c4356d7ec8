// One linked GPU program: compiled from GLSL ES 1.00 sources that follow the engine's conventions
// (attributes a_position, a_texCoord, a_color and, for perspective-correct texturing, a_weight; uniforms
// u_projection and u_texture) plus any float uniforms of its own. Compile and link failures name the source
// file and carry the driver's log.
#pragma once

#include <map>
#include <string>

#include "engine/gles2/GlFunctions.h"

namespace eng::gles2 {

class GlProgram {
public:
    enum Attribute : GLuint { ePosition = 0, eTexCoord = 1, eColor = 2, eWeight = 3 };

    // Throws EngineError naming the file whose stage failed, with the driver's log.
    GlProgram(const std::string& vertexFile, const std::string& vertexSource, const std::string& fragmentFile,
              const std::string& fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    GLuint id() const { return mProgram; }
    GLint projectionLocation() const { return mProjection; }
    // The location of a uniform by name (-1 when the program has none), looked up once.
    GLint uniformLocation(const std::string& name);

private:
    GLuint mProgram = 0;
    GLint mProjection = -1;
    std::map<std::string, GLint> mLocations;
};

// The engine's built-in position-texture-colour program.
extern const char* const kDefaultVertexShader;
extern const char* const kDefaultFragmentShader;

}  // namespace eng::gles2
