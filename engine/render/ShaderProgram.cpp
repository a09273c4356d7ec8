// Shader programs: source loading and the uniform declarations read from GLSL text.
#include "engine/render/ShaderProgram.h"

#include <algorithm>
#include <regex>

#include "engine/platform/FileUtils.h"

namespace eng {

namespace {

// Builds shader programs from two source texts and keeps them by name in a process-wide table.
// Both ways of creating a program go through setSources, which scans the texts, vertex first, for
// the uniform names that hasUniform later searches. GLSL comments are blanked before that scan, so
// a declaration that is commented out is not listed.
std::string withoutComments(const std::string& source) {
    static const std::regex comments(R"(//[^\n]*|/\*[\s\S]*?\*/)");
    return std::regex_replace(source, comments, " ");
}

// Appends the names of "uniform [precision] type a, b[4];" declarations.
void collectUniforms(const std::string& source, std::vector<std::string>& names) {
    // For "uniform mediump vec4 a, b[4];" the capture is "a, b[4]", which the loop below splits at
    // its commas.
    static const std::regex declaration(R"(\buniform\s+(?:(?:lowp|mediump|highp)\s+)?\w+\s+([^;]+);)");
    // Takes only the leading word of an item, so "b[4]" is recorded as "b".
    static const std::regex name(R"(^\s*(\w+))");
    // The match iterators point into this string, so it has to stay alive for the whole loop.
    std::string text = withoutComments(source);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), declaration); it != std::sregex_iterator();
         ++it) {
        std::string list = (*it)[1];
        size_t start = 0;
        while (start <= list.size()) {
            size_t comma = list.find(',', start);
            std::string item =
                list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            std::smatch m;
            // A uniform that both shaders declare is listed once, at the place of its first
            // declaration.
            if (std::regex_search(item, m, name) &&
                std::find(names.begin(), names.end(), m[1]) == names.end())
                names.push_back(m[1]);
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
    }
}

}  // namespace

ShaderProgram* ShaderProgram::createWithFiles(const std::string& name, const std::string& vertexFile,
                                              const std::string& fragmentFile) {
    FileUtils* files = FileUtils::getInstance();
    std::string vertex = files->getStringFromFile(vertexFile);
    std::string fragment = files->getStringFromFile(fragmentFile);
    ShaderProgram* program = createWithSources(name, std::move(vertex), std::move(fragment));
    // Set afterwards because createWithSources leaves both file names empty.
    program->mVertexFile = vertexFile;
    program->mFragmentFile = fragmentFile;
    return program;
}

ShaderProgram* ShaderProgram::createWithSources(const std::string& name, const std::string& vertexSource,
                                                const std::string& fragmentSource) {
    auto* program = new ShaderProgram();
    program->mName = name;
    program->setSources(vertexSource, fragmentSource);
    program->autorelease();
    return program;
}

void ShaderProgram::setSources(std::string vertex, std::string fragment) {
    mVertexSource = std::move(vertex);
    mFragmentSource = std::move(fragment);
    // collectUniforms only appends, so names from earlier sources would otherwise remain.
    mUniformNames.clear();
    collectUniforms(mVertexSource, mUniformNames);
    collectUniforms(mFragmentSource, mUniformNames);
}

bool ShaderProgram::hasUniform(const std::string& name) const {
    return std::find(mUniformNames.begin(), mUniformNames.end(), name) != mUniformNames.end();
}

ShaderCache* ShaderCache::getInstance() {
    static ShaderCache instance;
    return &instance;
}

void ShaderCache::add(ShaderProgram* program) {
    // A null program is ignored. Replacing an entry gives up the cache's reference to the program
    // that had the name.
    if (program) mPrograms[program->getName()] = RefPtr<ShaderProgram>(program);
}

ShaderProgram* ShaderCache::get(const std::string& name) const {
    auto found = mPrograms.find(name);
    return found == mPrograms.end() ? nullptr : found->second.get();
}

void ShaderCache::remove(const std::string& name) {
    mPrograms.erase(name);
}

}  // namespace eng
