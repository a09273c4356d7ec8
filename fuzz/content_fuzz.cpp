// The content sources: the first input byte picks the file the rest becomes (an area, character, item
// or user-row JSON file, a talk file, the messages, a stage file or the version list); reading the
// content either succeeds or gives a SourceError naming the file and place.
#include "content-compiler/ContentReader.h"
#include "FuzzInput.h"
#include "stagelib/SourceError.h"

namespace {

constexpr const char* kFiles[] = {"1.0.1/areas.json", "1.0.1/characters.json", "1.0.1/items.json",
                                  "1.0.1/user.json",  "1.0.1/talks/fuzz.talk",  "1.0.1/messages.txt",
                                  "1.0.1/stages/fuzz.stage", "versions.txt"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    static const fuzz::Scratch scratch("content");
    scratch.clear();
    const std::string file = kFiles[data[0] % std::size(kFiles)];
    const std::string body = fuzz::text(data + 1, size - 1);
    if (file != "versions.txt") scratch.write("versions.txt", "1.0.1\n");
    scratch.write("1.0.1/.keep", "");
    scratch.write(file, body);
    try {
        (void)content::readContent(scratch.dir());
    } catch (const stagetool::SourceError&) {
    }
    return 0;
}
