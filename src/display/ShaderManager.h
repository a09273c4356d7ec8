// The drawing programs a sprite can be switched between: the normal look and greyscale (for characters
// the player does not own yet). One program state per type is shared by every sprite that uses it.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/base/Ref.h"
#include "engine/render/ShaderProgram.h"

namespace eng {
class Node;
class Texture;
}  // namespace eng

class ShaderManager {
public:
    // The numbers are stable.
    enum eSHADER_TYPE : int {
        NORMAL = 0,     // the engine's own textured program
        GRAYSCALE = 1,  // "shader/glayscale.vert" + "shader/glayscale.frag", u_Rate 0.0
    };

    static constexpr const char* kGrayscaleVertexFile = "shader/glayscale.vert";
    static constexpr const char* kGrayscaleFragmentFile = "shader/glayscale.frag";
    static constexpr const char* kRateUniform = "u_Rate";

    // A program and the uniform values every sprite using it gets.
    struct ProgramState {
        eng::RefPtr<eng::ShaderProgram> program;  // null: the engine's normal program
        std::map<std::string, float> uniforms;
    };

    static ShaderManager* getInstance();
    virtual ~ShaderManager();

    // Builds both program states (normal, then greyscale); throws eng::FileError naming a missing file.
    void initialize();
    // Gives the node the program state of the type; std::out_of_range for an unknown type (or before
    // initialize).
    void setShader(eSHADER_TYPE type, eng::Node* node);
    const ProgramState& getProgramState(eSHADER_TYPE type) const;
    // Linear filtering and repeat wrapping in both directions, for tiled backgrounds.
    static void setBackgroundRepeat(const std::shared_ptr<eng::Texture>& texture);

private:
    ShaderManager() = default;
    std::map<eSHADER_TYPE, ProgramState> mStates;
};
