// The command line of one subcommand: options (--name or --name VALUE) and the words between them.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace stagecli {

// A command line that cannot be followed; the message says what is wrong.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Args {
public:
    // `flags` take no value, `options` take one. Throws UsageError for anything else that starts with "--".
    Args(const std::vector<std::string>& words, const std::set<std::string>& flags,
         const std::set<std::string>& options);

    bool has(const std::string& name) const { return mValues.count(name) > 0; }
    std::optional<std::string> get(const std::string& name) const;
    // An integer option; throws UsageError when it is not one.
    std::optional<long long> getInt(const std::string& name) const;
    const std::vector<std::string>& positional() const { return mPositional; }

private:
    std::map<std::string, std::string> mValues;
    std::vector<std::string> mPositional;
};

}  // namespace stagecli
