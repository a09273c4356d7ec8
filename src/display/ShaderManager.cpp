// The normal and greyscale program states.
#include "display/ShaderManager.h"

#include <stdexcept>

#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

// Holds one program state per shader type in a map that initialize fills and setShader copies onto
// nodes; the instance is never deleted.
ShaderManager* ShaderManager::getInstance() {
    static ShaderManager* instance = new ShaderManager();
    return instance;
}

ShaderManager::~ShaderManager() = default;

void ShaderManager::initialize() {
    mStates.clear();
    mStates[NORMAL] = ProgramState{};
    ProgramState grey;
    // Loaded before the grey state is stored: if this throws, NORMAL is registered and GRAYSCALE
    // is not.
    grey.program =
        eng::ShaderProgram::createWithFiles("glayscale", kGrayscaleVertexFile, kGrayscaleFragmentFile);
    grey.uniforms[kRateUniform] = 0.0f;
    mStates[GRAYSCALE] = std::move(grey);
}

const ShaderManager::ProgramState& ShaderManager::getProgramState(eSHADER_TYPE type) const {
    auto it = mStates.find(type);
    if (it == mStates.end())
        throw std::out_of_range("ShaderManager: no program for shader type " + std::to_string(int(type)));
    return it->second;
}

void ShaderManager::setShader(eSHADER_TYPE type, eng::Node* node) {
    const ProgramState& state = getProgramState(type);
    node->setShaderProgram(state.program.get());
    // NORMAL carries no uniforms, so switching a node back sets none and leaves u_Rate untouched
    // here.
    for (const auto& [name, value] : state.uniforms) node->setShaderUniform(name, value);
}

void ShaderManager::setBackgroundRepeat(const std::shared_ptr<eng::Texture>& texture) {
    // The flag sits on the texture itself, so it affects everything that shares the texture.
    if (texture) texture->repeatWrap = true;
}
