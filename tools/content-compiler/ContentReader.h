// Reading content/: the version list, and each version's folder of stage files, area, character, item
// and user-row files (JSON), talks and messages (text). docs/content.md describes the files.
#pragma once

#include <string>

#include "ContentModel.h"

namespace content {

// Throws stagetool::SourceError naming the file, line and column of the first problem.
Content readContent(const std::string& root);
VersionContent readVersion(const std::string& folder, const std::string& version);

// The two text formats, for tests.
std::vector<Talk> parseTalks(const std::string& text, const std::string& file);
std::vector<Message> parseMessages(const std::string& text, const std::string& file);

}  // namespace content
