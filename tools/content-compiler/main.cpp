// content-compiler: builds the packaged data scripts from content/. Run by the build (cmake/QpContent.cmake).
#include <fstream>
#include <iostream>

#include "ContentCompiler.h"

namespace {

// Turns the command line into one CompileOptions, passes it to compileContent and prints what
// comes back: issues to the error stream, the summary to standard output. Arguments are read from
// left to right, so help and version end the run as soon as they are reached, before the required
// folders are checked. The exit status is 0 on success, 1 when the content has errors and 2 for a
// bad command line or an exception.
const char* kUsage = R"(usage: content-compiler --content DIR --out DIR [--assets DIR]... [--no-stage-check]
                        [--stamp FILE]

Reads the content folder (docs/content.md), checks it (ids, references, messages, texts, pictures among
the --assets folders, every stage with quimbel-stage check, and the scripts as the game loads them) and
writes OUT/init/version.txt and OUT/init/<version>/dml_N.sql. Problems are printed as
"file:line:column: error: ..."; nothing is written while there is an error.

  --assets DIR       a folder of built assets the pictures named by the data must be found in (repeatable;
                     without one, pictures are not checked)
  --no-stage-check   skip solving and replaying the stages (faster, for drafts)
  --stamp FILE       touch FILE after a successful run (for the build)
)";

}  // namespace

int main(int argc, char** argv) {
    content::CompileOptions options;
    std::string stamp;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Moves i on as well, so the loop doesn't take the value for an option: with --out build
        // at positions 1 and 2 it returns build and the loop goes on at 3.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << "content-compiler: " << a << " needs a value\n";
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (a == "--version") {
            std::cout << "content-compiler " << QP_VERSION << "\n";
            return 0;
        } else if (a == "--content") {
            options.contentDir = value();
        } else if (a == "--out") {
            options.outDir = value();
        } else if (a == "--assets") {
            options.assetDirs.push_back(value());
        } else if (a == "--no-stage-check") {
            options.checkStages = false;
        } else if (a == "--stamp") {
            stamp = value();
        } else {
            std::cerr << "content-compiler: unknown argument " << a << "\n\n" << kUsage;
            return 2;
        }
    }
    if (options.contentDir.empty() || options.outDir.empty()) {
        std::cerr << kUsage;
        return 2;
    }
    try {
        const content::CompileResult result = content::compileContent(options);
        size_t errors = 0;
        for (const content::Issue& issue : result.issues) {
            std::cerr << content::formatIssue(issue) << "\n";
            // Warnings are printed but not counted, so a run with warnings alone still succeeds.
            if (!issue.warning) ++errors;
        }
        if (errors) {
            std::cerr << "content-compiler: " << errors << " error" << (errors == 1 ? "" : "s")
                      << "; nothing written\n";
            return 1;
        }
        std::cout << "content-compiler: " << result.stages << " stages, " << result.written.size()
                  << " files written to " << options.outDir << "/init\n";
        // Reached only past the error return, so a run with content errors leaves an earlier stamp
        // as it was.
        if (!stamp.empty()) std::ofstream(stamp) << "ok\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "content-compiler: " << e.what() << "\n";
        return 2;
    }
}
