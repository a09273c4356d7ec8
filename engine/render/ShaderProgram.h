// Drawing programs as data: a name, the vertex and fragment source texts and the uniforms they
// declare. The GPU backend compiles them; the headless backend only records which program drew what.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace eng {

class ShaderProgram : public Ref {
public:
    // Sources read through FileUtils; FileError naming the file that is missing.
    static ShaderProgram* createWithFiles(const std::string& name, const std::string& vertexFile,
                                          const std::string& fragmentFile);
    static ShaderProgram* createWithSources(const std::string& name, const std::string& vertexSource,
                                            const std::string& fragmentSource);

    const std::string& getName() const { return mName; }
    const std::string& getVertexSource() const { return mVertexSource; }
    const std::string& getFragmentSource() const { return mFragmentSource; }
    // The files the sources came from ("" for sources given as text), for the backend's error messages.
    const std::string& getVertexFile() const { return mVertexFile; }
    const std::string& getFragmentFile() const { return mFragmentFile; }
    // Uniform names declared by either source, in order of first declaration.
    const std::vector<std::string>& getUniformNames() const { return mUniformNames; }
    bool hasUniform(const std::string& name) const;

    // Backend data (a GPU program id), owned by the backend.
    uintptr_t backendHandle = 0;

    ShaderProgram() = default;

private:
    void setSources(std::string vertex, std::string fragment);
    std::string mName;
    std::string mVertexSource, mFragmentSource;
    std::string mVertexFile, mFragmentFile;
    std::vector<std::string> mUniformNames;
};

// Programs by name, kept for the life of the process (or until removed).
class ShaderCache {
public:
    static ShaderCache* getInstance();
    // Adds or replaces the program of that name; the cache keeps a reference.
    void add(ShaderProgram* program);
    // The program of that name, or nullptr.
    ShaderProgram* get(const std::string& name) const;
    void remove(const std::string& name);
    void removeAll() { mPrograms.clear(); }

private:
    ShaderCache() = default;
    std::map<std::string, RefPtr<ShaderProgram>> mPrograms;
};

}  // namespace eng
