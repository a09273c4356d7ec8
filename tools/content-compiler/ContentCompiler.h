// The content compiler: reads content/, checks it through and through (the files, the cross-references,
// every stage with the stage checker, the scripts run by the game's own loader and read back), and only
// then writes the packaged init/version.txt and init/<version>/dml_N.sql. It is the only way data gets
// into the scripts.
#pragma once

#include <string>
#include <vector>

#include "ContentCheck.h"

namespace content {

struct CompileOptions {
    std::string contentDir;              // content/
    std::string outDir;                  // the build's assets folder; init/ is written inside
    std::vector<std::string> assetDirs;  // where the pictures the data names are looked for
    bool checkStages = true;             // solve and replay every stage (the slow part)
};

struct CompileResult {
    std::vector<Issue> issues;
    size_t stages = 0;
    std::vector<std::string> written;  // files written, relative to outDir
    bool ok() const;
};

CompileResult compileContent(const CompileOptions& options);

// "file:line:column: error: message".
std::string formatIssue(const Issue& issue);

}  // namespace content
