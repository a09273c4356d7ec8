// Replacing a file so that a kill or a power loss at any moment leaves it whole: either the old contents
// or the new ones, never a mix or a torn end.
#pragma once

#include <string>

namespace eng {

// Writes `content` to a temporary file "<path>.tmp-XXXXXX" made for this write alone (two writers never
// share one), flushes it to disk, renames it over `path` in one step and flushes the folder, so the rename
// itself lasts. Throws FileError naming the file when any step fails; `path` is then left as it was.
void replaceFileDurably(const std::string& path, const std::string& content);

}  // namespace eng
