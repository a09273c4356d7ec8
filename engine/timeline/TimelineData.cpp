// Reading timeline files line by line, and tweening a sprite between its keyframes.
#include "engine/timeline/TimelineData.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>

#include "engine/base/Error.h"
#include "engine/platform/FileUtils.h"

namespace eng {

namespace {

// Turns a line-based text into a TimelineData and works out a sprite's pose at a given frame.
// parseTimeline splits each line into words, acts on the first one and throws a FormatError
// carrying the line number at the first fault. Checks that need the movie's length wait until the
// whole text is read, because the movie line may stand anywhere after the header. Parsing leaves
// each sprite's keys in strictly increasing frame order, which poseAt relies on for its binary
// search and its division.
constexpr int kFormatVersion = 1;
// The error text for the frame count spells this limit out, so change both together.
constexpr int kMaxFrames = 100000;

class LineReader {
public:
    LineReader(const std::string& file, int line) : mFile(file), mLine(line) {}

    // Being noreturn, it lets callers go straight on to use a value they have just checked, as
    // easeNamed does with its iterator.
    [[noreturn]] void fail(const std::string& what) const {
        throw FormatError(mFile, "line " + std::to_string(mLine) + ": " + what);
    }

    float number(const std::string& text, const std::string& what) const {
        // strtof, not from_chars: the browser build's C++ library has no floating-point from_chars. A
        // leading plus, a space or a hexadecimal number is refused as from_chars would.
        char* end = nullptr;
        const float value = text.empty() || text[0] == '+' || std::isspace(static_cast<unsigned char>(text[0])) ||
                                    text.find_first_of("xX") != std::string::npos
                                ? NAN
                                : std::strtof(text.c_str(), &end);
        // When the text is refused above, end is still null and the value is NAN, so it fails
        // here. The same test catches trailing characters ('12px'), an overflow to infinity
        // ('1e999') and the words 'nan' and 'inf', which strtof accepts.
        if (end != text.c_str() + text.size() || !std::isfinite(value))
            fail(what + " must be a number, not '" + text + "'");
        return value;
    }

    int integer(const std::string& text, const std::string& what) const {
        int value = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // from_chars stops at the first character it can't use, so '3.5' leaves end short of the
        // text, while a number too big for an int sets error. Negative numbers pass; callers check
        // the range.
        if (error != std::errc() || end != text.data() + text.size())
            fail(what + " must be a whole number, not '" + text + "'");
        return value;
    }

    // The limits count the statement word too: 'stage WIDTH HEIGHT' is 3.
    void count(const std::vector<std::string>& words, size_t least, size_t most, const char* usage) const {
        if (words.size() < least || words.size() > most) fail(std::string("expected '") + usage + "'");
    }

    int line() const { return mLine; }

private:
    // A reference, so a reader must not outlive the file name it was given.
    const std::string& mFile;
    int mLine;
};

std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> words;
    // Everything from the first '#' is dropped; without one, find returns npos and substr keeps
    // the whole line. There is no quoting, so names and image paths can't hold spaces or '#'.
    std::istringstream in(line.substr(0, line.find('#')));
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

TimelineEase easeNamed(const std::string& name, const LineReader& reader) {
    static const std::map<std::string, TimelineEase> names = {{"linear", TimelineEase::Linear},
                                                              {"in", TimelineEase::In},
                                                              {"out", TimelineEase::Out},
                                                              {"inout", TimelineEase::InOut},
                                                              {"step", TimelineEase::Step}};
    auto it = names.find(name);
    if (it == names.end()) reader.fail("unknown ease '" + name + "' (linear, in, out, inout or step)");
    return it->second;
}

// Maps linear progress t, from 0 to 1, to eased progress. At t = 0.5, In gives 0.25 and Out 0.75;
// InOut gives 0.125 at t = 0.25, and its two halves meet at 0.5. Step stays at 0, which holds the
// earlier key.
float eased(TimelineEase ease, float t) {
    switch (ease) {
        case TimelineEase::In:
            return t * t;
        case TimelineEase::Out:
            return 1 - (1 - t) * (1 - t);
        case TimelineEase::InOut:
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case TimelineEase::Step:
            return 0;
        case TimelineEase::Linear:
            break;
    }
    return t;
}

std::string directoryOf(const std::string& file) {
    auto slash = file.find_last_of('/');
    return slash == std::string::npos ? "" : file.substr(0, slash + 1);
}

}  // namespace

// Finds the first key after the frame; the one before it is then the last key at or before the
// frame, and the pose is mixed between the two. With x = 0 at frame 10 and x = 100 at frame 20,
// frame 15 gives x = 50 under a linear ease and 25 under In.
std::optional<TimelineKey> TimelineData::poseAt(const TimelineSprite& sprite, int frame) {
    auto next = std::upper_bound(sprite.keys.begin(), sprite.keys.end(), frame,
                                 [](int f, const TimelineKey& k) { return f < k.frame; });
    // True before the first key and also for a sprite without keys, so next - 1 below always
    // points at a real key.
    if (next == sprite.keys.begin()) return std::nullopt;
    const TimelineKey& key = *(next - 1);
    // The last key holds for the rest of the movie, and a frame that has its own key gets it
    // exactly as written.
    if (next == sprite.keys.end() || key.ease == TimelineEase::Step || frame == key.frame) return key;
    // The ease of the earlier key shapes the whole span up to the next one. The divisor can't be
    // zero, as the parser refuses two keys of one sprite on the same frame.
    float t = eased(key.ease, float(frame - key.frame) / float(next->frame - key.frame));
    auto mix = [t](float a, float b) { return a + (b - a) * t; };
    // Starting from a copy means that whatever is not mixed below, such as visible, keeps the
    // earlier key's value and switches only at the next key.
    TimelineKey pose = key;
    pose.frame = frame;
    pose.x = mix(key.x, next->x);
    pose.y = mix(key.y, next->y);
    pose.scaleX = mix(key.scaleX, next->scaleX);
    pose.scaleY = mix(key.scaleY, next->scaleY);
    // Mixed as a plain number, not the shorter way round: going from 350 to 10 passes through 180.
    pose.rotation = mix(key.rotation, next->rotation);
    pose.alpha = mix(key.alpha, next->alpha);
    return pose;
}

// The file name is not opened here; it serves for error messages and as the base directory of the
// images.
TimelineData parseTimeline(const std::string& text, const std::string& file) {
    TimelineData data;
    data.file = file;
    bool haveHeader = false, haveStage = false, haveFps = false, haveMovie = false;
    // Holds positions rather than pointers, because data.sprites may move its elements as it
    // grows.
    std::map<std::string, size_t> spriteIndex;
    std::vector<std::pair<int, int>>
        keyLines;  // (sprite index, line) of each key, checked once the length is known
    // Runs parallel to data.events, index by index, until the events are sorted.
    std::vector<int> eventLines;

    std::istringstream in(text);
    std::string raw;
    int lineNumber = 0;
    while (std::getline(in, raw)) {
        ++lineNumber;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        std::vector<std::string> w = splitWords(raw);
        // Blank and comment-only lines are allowed even before the header, and they still count
        // towards the line number.
        if (w.empty()) continue;
        LineReader r(file, lineNumber);
        const std::string& statement = w[0];
        // The first line with any words must be the header. A second 'timeline' line later on is
        // refused as an unknown statement.
        if (!haveHeader) {
            if (statement != "timeline" || w.size() != 2) r.fail("the file must start with 'timeline 1'");
            if (r.integer(w[1], "the format version") != kFormatVersion)
                r.fail("format version " + w[1] + " is not supported (this player reads version 1)");
            haveHeader = true;
        } else if (statement == "stage") {
            r.count(w, 3, 3, "stage WIDTH HEIGHT");
            data.stage = Size(r.number(w[1], "the stage width"), r.number(w[2], "the stage height"));
            if (data.stage.width <= 0 || data.stage.height <= 0) r.fail("the stage size must be positive");
            haveStage = true;
        } else if (statement == "fps") {
            r.count(w, 2, 2, "fps RATE");
            data.fps = r.number(w[1], "the frame rate");
            if (data.fps <= 0 || data.fps > 1000) r.fail("the frame rate must be above 0 and at most 1000");
            haveFps = true;
        } else if (statement == "movie") {
            r.count(w, 3, 4, "movie _root FRAMES [stop|loop]");
            if (w[1] != TimelineData::kRootMovie)
                r.fail("only the movie '_root' is supported, not '" + w[1] + "'");
            if (haveMovie) r.fail("the movie '_root' is declared twice");
            data.frames = r.integer(w[2], "the frame count");
            if (data.frames < 1 || data.frames > kMaxFrames) r.fail("the frame count must be 1 to 100000");
            if (w.size() == 4) {
                if (w[3] != "stop" && w[3] != "loop")
                    r.fail("after the last frame comes 'stop' or 'loop', not '" + w[3] + "'");
                data.loop = w[3] == "loop";
            }
            haveMovie = true;
        } else if (statement == "sprite") {
            r.count(w, 3, 5, "sprite NAME IMAGE [ANCHOR_X ANCHOR_Y]");
            // The count above lets 3 to 5 words through, so an x without a y has to be caught
            // separately.
            if (w.size() == 4) r.fail("an anchor needs both x and y");
            if (spriteIndex.count(w[1])) r.fail("the sprite '" + w[1] + "' is declared twice");
            TimelineSprite sprite;
            sprite.name = w[1];
            // Image paths are relative to the timeline's own directory: 'hero.png' in
            // 'anim/intro.txt' becomes 'anim/hero.png'.
            sprite.image = directoryOf(file) + w[2];
            sprite.line = lineNumber;
            if (w.size() == 5)
                sprite.anchor = Vec2(r.number(w[3], "the anchor x"), r.number(w[4], "the anchor y"));
            // Taken before the push, so the size is the index the new sprite is about to get.
            spriteIndex[sprite.name] = data.sprites.size();
            data.sprites.push_back(std::move(sprite));
        } else if (statement == "key") {
            if (w.size() < 3) r.fail("expected 'key SPRITE FRAME [PROPERTY=VALUE ...]'");
            auto found = spriteIndex.find(w[1]);
            if (found == spriteIndex.end()) r.fail("the sprite '" + w[1] + "' is not declared above");
            TimelineSprite& sprite = data.sprites[found->second];
            // Each key starts as a copy of the sprite's previous one, so properties left out carry
            // on: after 'key a 0 x=10 y=5', 'key a 10 x=20' still has y = 5.
            TimelineKey key = sprite.keys.empty() ? TimelineKey() : sprite.keys.back();
            key.frame = r.integer(w[2], "the key frame");
            // Equal frames are refused as well; poseAt divides by the distance between
            // neighbouring keys.
            if (!sprite.keys.empty() && key.frame <= sprite.keys.back().frame)
                r.fail("keys of '" + sprite.name + "' must come in increasing frame order");
            key.ease = TimelineEase::Linear;  // the ease belongs to each key; it is not carried over
            std::set<std::string> seen;
            for (size_t i = 3; i < w.size(); ++i) {
                auto eq = w[i].find('=');
                // Only the first '=' splits the word, so both a name and a value must surround it;
                // 'x=1=2' gets this far and then fails as a number.
                if (eq == std::string::npos || eq == 0 || eq + 1 == w[i].size())
                    r.fail("expected PROPERTY=VALUE, not '" + w[i] + "'");
                std::string name = w[i].substr(0, eq), value = w[i].substr(eq + 1);
                // Compares the words as written, so 'scale' and 'scalex' may appear together and
                // the later one wins: 'scale=2 scalex=3' gives 3 by 2, the reverse order 2 by 2.
                if (!seen.insert(name).second) r.fail("the property '" + name + "' is given twice");
                if (name == "ease")
                    key.ease = easeNamed(value, r);
                else if (name == "visible") {
                    if (value != "0" && value != "1") r.fail("visible is 0 or 1, not '" + value + "'");
                    key.visible = value == "1";
                } else {
                    // Parsed before the name is checked, so an unknown property with a value that
                    // is no number is reported for its value.
                    float v = r.number(value, "the property '" + name + "'");
                    if (name == "x")
                        key.x = v;
                    else if (name == "y")
                        key.y = v;
                    else if (name == "scale")
                        key.scaleX = key.scaleY = v;
                    else if (name == "scalex")
                        key.scaleX = v;
                    else if (name == "scaley")
                        key.scaleY = v;
                    else if (name == "rotation")
                        key.rotation = v;
                    else if (name == "alpha") {
                        if (v < 0 || v > 1) r.fail("alpha must be between 0 and 1");
                        key.alpha = v;
                    } else
                        r.fail("unknown property '" + name +
                               "' (x, y, scale, scalex, scaley, rotation, alpha, visible, ease)");
                }
            }
            sprite.keys.push_back(key);
            keyLines.emplace_back(int(found->second), lineNumber);
        } else if (statement == "event") {
            r.count(w, 3, 3, "event FRAME NAME");
            data.events.push_back(TimelineMark{r.integer(w[1], "the event frame"), w[2]});
            eventLines.push_back(lineNumber);
        } else {
            r.fail("unknown statement '" + statement + "'");
        }
    }
    // A missing statement has no line of its own, so it is reported at the last line read.
    LineReader end(file, lineNumber);
    if (!haveHeader) end.fail("the file is empty; it must start with 'timeline 1'");
    if (!haveStage) end.fail("missing 'stage WIDTH HEIGHT'");
    if (!haveFps) end.fail("missing 'fps RATE'");
    if (!haveMovie) end.fail("missing 'movie _root FRAMES'");

    // Frames are checked against the movie's length wherever the movie line stands.
    std::map<int, size_t> nextKey;
    // Keys were recorded in file order, the same order in which each sprite received its own, so
    // one counter per sprite, starting at zero, pairs every line with its key. Lines for sprites
    // 0, 1, 0 lead to key 0 of sprite 0, key 0 of sprite 1, then key 1 of sprite 0.
    for (auto [spriteNumber, line] : keyLines) {
        const TimelineKey& key = data.sprites[size_t(spriteNumber)].keys[nextKey[spriteNumber]++];
        if (key.frame < 0 || key.frame >= data.frames)
            LineReader(file, line)
                .fail("frame " + std::to_string(key.frame) + " is outside the movie (0 to " +
                      std::to_string(data.frames - 1) + ")");
    }
    // Has to run before the sort below, which would break the match between events and eventLines.
    // Frames count from 0, so a movie of 10 frames takes 0 to 9.
    for (size_t i = 0; i < data.events.size(); ++i)
        if (data.events[i].frame < 0 || data.events[i].frame >= data.frames)
            LineReader(file, eventLines[i])
                .fail("frame " + std::to_string(data.events[i].frame) + " is outside the movie (0 to " +
                      std::to_string(data.frames - 1) + ")");
    // A stable sort keeps events on the same frame in the order the file lists them.
    std::stable_sort(data.events.begin(), data.events.end(),
                     [](const TimelineMark& a, const TimelineMark& b) { return a.frame < b.frame; });
    return data;
}

TimelineData loadTimeline(const std::string& file) {
    return parseTimeline(FileUtils::getInstance()->getStringFromFile(file), file);
}

}  // namespace eng
