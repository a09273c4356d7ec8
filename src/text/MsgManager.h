// Every text the player reads, by key, loaded once from the msg table. Texts are printf formats taken
// from data, so getMsg checks each conversion of the text against the argument actually passed (an
// integer for %d, %x, %c and the like, a floating value for %f, %e, %g, a text for %s) and raises a clear
// error instead of formatting a mismatch. The result is at most 1023 bytes (cut at a character boundary)
// and escaped line breaks become real ones.
//
// For the content check: signatureOf gives the argument kinds a text expects, every request the game
// makes is recorded with the kinds it passed (getRequests), and checkRequests compares requests with
// a message table.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

class MsgManager {
public:
    // One formatting argument: an integer, a floating value or a text.
    using Arg = std::variant<long long, double, std::string>;
    // A key as the game requested it, with its arguments' kinds: 'i' integer, 'f' floating, 's' text.
    struct Request {
        std::string key;
        std::string signature;
        bool operator<(const Request& o) const {
            return std::tie(key, signature) < std::tie(o.key, o.signature);
        }
    };

    static constexpr size_t kBufferSize = 1024;

    static MsgManager* getInstance();
    virtual ~MsgManager();

    // Replaces the texts with those of the msg table.
    void initialize();
    // Replaces the texts (for tools and tests).
    void setMessages(std::map<std::string, std::string> messages);
    const std::map<std::string, std::string>& getMessages() const { return mMessages; }

    // The message formatted with the arguments. An absent key throws std::out_of_range naming it; a
    // text whose conversions do not fit the arguments throws std::invalid_argument naming key and text.
    template <typename... Args>
    std::string getMsg(const std::string& key, const Args&... args) {
        return format(key, std::vector<Arg>{toArg(args)...});
    }
    std::string format(const std::string& key, const std::vector<Arg>& args);

    // The kinds of the arguments a text expects, one letter each ("%s  %d / %d" gives "sii"). Throws
    // std::invalid_argument for a conversion the game never passes (%n, %p, "*" widths, unknown letters).
    static std::string signatureOf(const std::string& text);
    static std::string signatureOf(const std::vector<Arg>& args);

    // Every distinct key and argument kinds requested since start.
    const std::set<Request>& getRequests() const { return mRequests; }
    // The problems of the requests against a message table, one line each: absent keys and texts that
    // expect other arguments than the request passes.
    static std::vector<std::string> checkRequests(const std::map<std::string, std::string>& messages,
                                                  const std::set<Request>& requests);

private:
    MsgManager() = default;

    template <typename T>
    static Arg toArg(const T& value) {
        if constexpr (std::is_same_v<T, bool> || std::is_integral_v<T> || std::is_enum_v<T>) {
            return static_cast<long long>(value);
        } else if constexpr (std::is_floating_point_v<T>) {
            return static_cast<double>(value);
        } else {
            return std::string(std::string_view(value));
        }
    }

    std::map<std::string, std::string> mMessages;
    std::set<Request> mRequests;
};
