// Compiling and linking GPU programs, with the driver's log in every failure.
#include "engine/gles2/GlProgram.h"

#include <vector>

#include "engine/base/Error.h"

namespace eng::gles2 {

// Builds a GL program from two sources and keeps what drawing needs from it. The constructor
// compiles both stages, fixes the attribute slots, links, and points the sampler at texture unit
// 0; uniformLocation() then answers from a cache. A GL context must be current, with its entry
// points loaded, from construction to destruction. Construction also leaves the new program in
// use, so a caller tracking the current program must set its own again.
const char* const kDefaultVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
attribute float a_weight;
uniform mat4 u_projection;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    // The position is already divided by its weight; giving the weight back as w changes nothing on
    // screen but makes the GPU interpolate the texture perspective-correctly.
    gl_Position = u_projection * vec4(a_position, 0.0, 1.0) * a_weight;
    v_texCoord = a_texCoord;
    v_color = a_color;
}
)";

// Texel and vertex colour are both premultiplied, so their product is too. The precision line is
// for GLSL ES, which has no default float precision in fragment shaders.
const char* const kDefaultFragmentShader = R"(
#ifdef GL_ES
precision mediump float;
#endif
varying vec2 v_texCoord;
varying vec4 v_color;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
}
)";

namespace {

// The reported length includes the closing zero and is 0 when there is no log; at least one zeroed
// byte is kept so that an empty log reads as an empty string.
std::string shaderLog(GLuint shader) {
    GLint length = 0;
    gl::GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(size_t(std::max(length, 1)));
    gl::GetShaderInfoLog(shader, GLsizei(log.size()), nullptr, log.data());
    return log.data();
}

GLuint compile(GLenum stage, const std::string& file, const std::string& source) {
    GLuint shader = gl::CreateShader(stage);
    const char* text = source.c_str();
    gl::ShaderSource(shader, 1, &text, nullptr);
    gl::CompileShader(shader);
    GLint ok = GL_FALSE;
    gl::GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        std::string log = shaderLog(shader);
        gl::DeleteShader(shader);
        throw EngineError(file + ": shader does not compile: " + log);
    }
    return shader;
}

}  // namespace

GlProgram::GlProgram(const std::string& vertexFile, const std::string& vertexSource,
                     const std::string& fragmentFile, const std::string& fragmentSource) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertexFile, vertexSource);
    GLuint fs = 0;
    // The destructor does not run when a constructor throws, so the vertex shader has to be
    // deleted here.
    try {
        fs = compile(GL_FRAGMENT_SHADER, fragmentFile, fragmentSource);
    } catch (...) {
        gl::DeleteShader(vs);
        throw;
    }
    mProgram = gl::CreateProgram();
    gl::AttachShader(mProgram, vs);
    gl::AttachShader(mProgram, fs);
    // Slots take effect only at linking, so they are bound before it. Sharing them between
    // programs lets the renderer switch programs without setting its attribute pointers again.
    gl::BindAttribLocation(mProgram, ePosition, "a_position");
    gl::BindAttribLocation(mProgram, eTexCoord, "a_texCoord");
    gl::BindAttribLocation(mProgram, eColor, "a_color");
    gl::BindAttribLocation(mProgram, eWeight, "a_weight");
    gl::LinkProgram(mProgram);
    // Shaders still attached are only marked for deletion and go away with the program.
    gl::DeleteShader(vs);
    gl::DeleteShader(fs);
    GLint ok = GL_FALSE;
    gl::GetProgramiv(mProgram, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        gl::GetProgramiv(mProgram, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(size_t(std::max(length, 1)));
        gl::GetProgramInfoLog(mProgram, GLsizei(log.size()), nullptr, log.data());
        gl::DeleteProgram(mProgram);
        throw EngineError(vertexFile + " + " + fragmentFile + ": program does not link: " + log.data());
    }
    mProjection = gl::GetUniformLocation(mProgram, "u_projection");
    // Uniform1i acts on the program in use, hence UseProgram first.
    gl::UseProgram(mProgram);
    if (GLint sampler = gl::GetUniformLocation(mProgram, "u_texture"); sampler >= 0)
        gl::Uniform1i(sampler, 0);
}

GlProgram::~GlProgram() {
    if (mProgram) gl::DeleteProgram(mProgram);
}

// A missing uniform's -1 is cached as well, so the driver is asked once per name.
GLint GlProgram::uniformLocation(const std::string& name) {
    auto it = mLocations.find(name);
    if (it == mLocations.end())
        it = mLocations.emplace(name, gl::GetUniformLocation(mProgram, name.c_str())).first;
    return it->second;
}

}  // namespace eng::gles2
