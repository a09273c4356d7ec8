// The data scripts of one version: its rows as insert statements, texts quoted by SQLite's own printf,
// one statement a line, block comments only (the loader turns line breaks into spaces).
#pragma once

#include <set>
#include <string>
#include <vector>

#include "ContentModel.h"

namespace content {

// dml_0 stages, dml_1 areas, dml_2 characters and talks, dml_3 messages, items and capsule items,
// dml_4 the first user rows. Every script is written, empty ones too, so the numbering has no gaps.
// A message whose key an earlier version gave (`earlierMessageKeys`) is a corrected text: it becomes an
// update of that row, so the table keeps one row per key.
std::vector<std::string> versionScripts(const VersionContent& version,
                                        const std::set<std::string>& earlierMessageKeys);

}  // namespace content
