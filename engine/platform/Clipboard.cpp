// The clipboard's text and its optional system backend.
#include "engine/platform/Clipboard.h"

namespace eng {

namespace {
struct State {
    std::string text;
    Clipboard::Setter setter;
};
State& state() {
    static State* s = new State();  // lives until the process ends
    return *s;
}
}  // namespace

bool Clipboard::setText(const std::string& text) {
    state().text = text;
    return state().setter ? state().setter(text) : true;
}

const std::string& Clipboard::getText() {
    return state().text;
}

void Clipboard::setBackend(Setter setter) {
    state().setter = std::move(setter);
}

}  // namespace eng
