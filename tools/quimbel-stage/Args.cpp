// Splitting a subcommand's words into options and operands.
#include "Args.h"

namespace stagecli {

// The words are walked once from left to right, and each goes either into the list of operands or,
// without its leading dashes, into a map from name to value. A repeated option keeps its last
// value. The getters read that map, getInt by way of get, so an absent option comes back empty and
// only a malformed number throws.
Args::Args(const std::vector<std::string>& words, const std::set<std::string>& flags,
           const std::set<std::string>& options) {
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        if (w.rfind("--", 0) != 0 || w == "--") {
            mPositional.push_back(w);
            continue;
        }
        std::string name = w.substr(2), value;
        const size_t eq = name.find('=');
        const bool inlineValue = eq != std::string::npos;
        if (inlineValue) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        if (flags.count(name)) {
            if (inlineValue) throw UsageError("--" + name + " takes no value");
            mValues[name] = "";
        } else if (options.count(name)) {
            if (!inlineValue) {
                if (i + 1 >= words.size()) throw UsageError("--" + name + " needs a value");
                // Moving i past the value keeps it from being read again as an operand; the word
                // is taken as it stands, so --limit -1 gives -1.
                value = words[++i];
            }
            mValues[name] = value;
        } else {
            throw UsageError("unknown option --" + name + " (see --help)");
        }
    }
}

std::optional<std::string> Args::get(const std::string& name) const {
    const auto it = mValues.find(name);
    if (it == mValues.end()) return std::nullopt;
    return it->second;
}

std::optional<long long> Args::getInt(const std::string& name) const {
    const auto text = get(name);
    if (!text) return std::nullopt;
    size_t used = 0;
    long long value = 0;
    try {
        value = std::stoll(*text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // The whole text must be used up: 12x stops after two of its three characters and is refused,
    // as are an empty text and a number too large for long long.
    if (used == 0 || used != text->size())
        throw UsageError("--" + name + " needs a whole number, not \"" + *text + "\"");
    return value;
}

}  // namespace stagecli
