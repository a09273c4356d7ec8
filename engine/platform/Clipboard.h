// The system clipboard, text only. A backend installs the system's (the desktop one at start-up); without
// one the text is only kept here, so headless runs and tests can read what was copied.
#pragma once

#include <functional>
#include <string>

namespace eng {

class Clipboard {
public:
    // Answers whether the system took the text.
    using Setter = std::function<bool(const std::string&)>;

    // Copies the text (kept as getText() either way); false when the installed system clipboard refused it.
    static bool setText(const std::string& text);
    static const std::string& getText();
    // nullptr returns to keeping the text here only.
    static void setBackend(Setter setter);
};

}  // namespace eng
