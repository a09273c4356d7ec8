// Everything the content must satisfy that can be told from the files alone: ids unique, every id a row
// names exists, the first version holds the user rows the game reads before it writes any, every
// requested message exists with the conversions the code passes, no text holds "--" or a line break,
// and every picture the data names exists among the built assets. Stages are checked by the stage
// checker separately.
#pragma once

#include <string>
#include <vector>

#include "ContentModel.h"
#include "stagelib/MessageRequests.h"

namespace content {

struct Issue {
    SourcePos pos;
    std::string message;
    bool warning = false;
};

struct CheckInputs {
    std::vector<stagetool::MessageRequest> requests;
    std::vector<std::string>
        assetDirs;  // where built pictures are looked for; none: pictures are not checked
};

std::vector<Issue> checkContent(const Content& content, const CheckInputs& inputs);

}  // namespace content
