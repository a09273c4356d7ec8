// Reading and playing input scripts.
#include "engine/input/InputScript.h"

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/base/Error.h"

namespace eng {

namespace {

// A tap pressed on frame n is released on frame n + 2, and the next step starts on frame n + 3.
constexpr int kTapHoldFrames = 2;
constexpr int kDefaultMoveFrames = 10;
// Distinct from id 0, which taps and drags use, and from each other, so the two fingers can be
// told apart.
constexpr int kPinchIds[2] = {100, 101};

const std::map<std::string, KeyCode>& keyNames() {
    static const std::map<std::string, KeyCode> names = {
        {"escape", KeyCode::Escape}, {"back", KeyCode::Back}, {"enter", KeyCode::Enter},
        {"space", KeyCode::Space},   {"left", KeyCode::Left}, {"right", KeyCode::Right},
        {"up", KeyCode::Up},         {"down", KeyCode::Down},
    };
    return names;
}

}  // namespace

InputScript::Touches InputScript::plain(TouchPhase phase, std::vector<TouchPoint> points) {
    Touches t;
    t.phase = phase;
    t.points = std::move(points);
    return t;
}

// Grows the script so that `frame` exists; frames skipped over stay empty and still count towards
// the length. Growing may move the storage, so a returned reference must not be kept across
// another call.
InputScript::Frame& InputScript::at(size_t frame) {
    if (mFrames.size() <= frame) mFrames.resize(frame + 1);
    return mFrames[frame];
}

// Each step writes its events into frames counted from `now`, then moves `now` past its last
// frame, so steps follow one another and never overlap. Nothing is played here; sendInput and
// shotsAfter read the frames later.
InputScript InputScript::parse(const std::string& text, const std::string& name) {
    InputScript script;
    size_t now = 0;  // the frame the next step starts on
    std::istringstream lines(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(lines, line)) {
        ++lineNo;
        const size_t hash = line.find('#');
        // The cut is made wherever the '#' stands, so a picture name or path cannot contain one.
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string verb;
        if (!(words >> verb)) continue;
        auto fail = [&](const std::string& what) {
            throw EngineError(name + ":" + std::to_string(lineNo) + ": " + what);
        };
        // `count` numbers, then up to `optional` more; anything else on the line is an error.
        auto numbers = [&](size_t count, size_t optional) {
            std::vector<float> out;
            std::string word;
            while (words >> word) {
                char* end = nullptr;
                const float v = std::strtof(word.c_str(), &end);
                // The whole word must be consumed: "12px" stops at the 'p' and is refused. The
                // finite check turns away "inf" and "nan", which strtof accepts, and values that
                // overflow a float.
                if (end == word.c_str() || *end != '\0' || !std::isfinite(v))
                    fail(verb + ": \"" + word + "\" is not a number");
                out.push_back(v);
            }
            if (out.size() < count || out.size() > count + optional)
                fail(verb + " takes " + std::to_string(count) +
                     (optional ? " to " + std::to_string(count + optional) : std::string()) +
                     " numbers, not " + std::to_string(out.size()));
            return out;
        };
        auto frames = [&](float v) {
            // At least 1, because drag and pinch divide by this count.
            if (v < 1 || v != std::floor(v)) fail(verb + ": the frame count must be a whole number from 1");
            return size_t(v);
        };

        if (verb == "wait") {
            // Adds no frames by itself; a later step's at(), or the padding after the loop,
            // creates them.
            now += frames(numbers(1, 0)[0]);
        } else if (verb == "tap") {
            const auto v = numbers(2, 0);
            const Vec2 p(v[0], v[1]);
            script.at(now).touches.push_back(plain(TouchPhase::Began, {{0, p}}));
            script.at(now + kTapHoldFrames).touches.push_back(plain(TouchPhase::Ended, {{0, p}}));
            now += kTapHoldFrames + 1;
        } else if (verb == "tapon" || verb == "tapon?") {
            std::string picture, extra;
            if (!(words >> picture) || (words >> extra)) fail(verb + " takes one picture name");
            // Press and release carry the same line number, by which sendInput hands the point
            // found at the press on to the release.
            for (auto [phase, frame] :
                 {std::pair{TouchPhase::Began, now}, std::pair{TouchPhase::Ended, now + kTapHoldFrames}}) {
                Touches t = plain(phase, {});
                t.picture = picture;
                t.step = lineNo;
                t.optional = verb == "tapon?";
                script.at(frame).touches.push_back(t);
            }
            now += kTapHoldFrames + 1;
        } else if (verb == "drag") {
            const auto v = numbers(4, 1);
            const size_t moves = v.size() > 4 ? frames(v[4]) : kDefaultMoveFrames;
            const Vec2 from(v[0], v[1]), to(v[2], v[3]);
            script.at(now).touches.push_back(plain(TouchPhase::Began, {{0, from}}));
            // The fraction runs from 1/moves to 1, so the last move arrives at the end before the
            // release. From x 600 to 200 in 10 moves, the first move is at 560 and the tenth at
            // 200.
            for (size_t i = 1; i <= moves; ++i)
                script.at(now + i).touches.push_back(
                    plain(TouchPhase::Moved, {{0, from + (to - from) * (float(i) / float(moves))}}));
            script.at(now + moves + 1).touches.push_back(plain(TouchPhase::Ended, {{0, to}}));
            // One frame for the press, `moves` for the movement and one for the release: 12 with
            // the default of 10.
            now += moves + 2;
        } else if (verb == "pinch") {
            const auto v = numbers(4, 1);
            const size_t moves = v.size() > 4 ? frames(v[4]) : kDefaultMoveFrames;
            const Vec2 centre(v[0], v[1]);
            // The fingers lie on a horizontal line, each half the distance from the centre: a
            // distance of 100 around x 375 puts them at 325 and 425.
            auto fingers = [&](float distance) {
                const Vec2 half(distance / 2, 0);
                return std::vector<TouchPoint>{{kPinchIds[0], centre - half}, {kPinchIds[1], centre + half}};
            };
            script.at(now).touches.push_back(plain(TouchPhase::Began, fingers(v[2])));
            for (size_t i = 1; i <= moves; ++i)
                script.at(now + i).touches.push_back(
                    plain(TouchPhase::Moved, fingers(v[2] + (v[3] - v[2]) * (float(i) / float(moves)))));
            script.at(now + moves + 1).touches.push_back(plain(TouchPhase::Ended, fingers(v[3])));
            now += moves + 2;
        } else if (verb == "key") {
            std::string key, extra;
            if (!(words >> key) || (words >> extra)) fail("key takes one key name");
            const auto found = keyNames().find(key);
            if (found == keyNames().end())
                fail("unknown key \"" + key + "\" (escape, back, enter, space, left, right, up, down)");
            script.at(now).keys.push_back(found->second);
            now += 1;
        } else if (verb == "shot") {
            std::string path, extra;
            if (!(words >> path) || (words >> extra)) fail("shot takes one file path (without spaces)");
            // Taken after the frame before it is drawn.
            if (now == 0) fail("shot needs a frame drawn first (wait 1 before it)");
            // `now` stays put, so several shots in a row share a frame. After "wait 120" at the
            // start, the shot belongs to frame 119.
            script.at(now - 1).shots.push_back(path);
        } else if (verb == "quit") {
            numbers(0, 0);
            // Makes frame `now` exist, so the script lasts through it. Lines after quit are not
            // read, so mistakes in them go unreported.
            script.at(now);
            break;
        } else {
            fail("unknown step \"" + verb + "\" (wait, tap, tapon, tapon?, drag, pinch, key, shot, quit)");
        }
    }
    // Gives a trailing wait its frames: a script of only "wait 120" gets frames 0 to 119. An empty
    // script keeps none and is over at frame 0.
    if (now > 0) script.at(now - 1);
    script.mName = name;
    return script;
}

InputScript InputScript::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw FileError(path, "cannot read the input script");
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), path);
}

// Touches go out in script order, then keys. Frames must be played in ascending order, since a
// tapon release relies on the point its press stored in mFound.
void InputScript::sendInput(int frame, const Sink& sink, const DrawList& lastFrame) {
    if (frame < 0 || isOver(frame)) return;
    const Frame& f = mFrames[size_t(frame)];
    for (const Touches& t : f.touches) {
        if (t.picture.empty()) {
            sink.touches(t.phase, t.points);
            continue;
        }
        if (t.phase == TouchPhase::Began) {
            const DrawCommand* found = nullptr;
            // No break on a match: the last visible command with that name wins, being the one
            // drawn over the others.
            for (const DrawCommand& c : lastFrame.commands)
                if (c.frameName == t.picture && c.opacity > 0) found = &c;
            // Nothing is stored for this line, so its release two frames later finds no point and
            // is skipped too.
            if (!found && t.optional) continue;
            if (!found)
                throw EngineError(mName + ":" + std::to_string(t.step) +
                                  ": tapon: nothing on screen shows \"" + t.picture + "\" at frame " +
                                  std::to_string(frame));
            Vec2 sum;
            // The mean of the quad's four corners is its centre, even when it is rotated: (0,0),
            // (10,0), (0,4) and (10,4) sum to (20,8) and give (5,2).
            for (const Vertex& v : found->quad) sum = sum + v.position;
            mFound[t.step] = sum * 0.25f;
        }
        // The release reuses the pressed point instead of searching again, so it still arrives
        // when the picture has moved or vanished since the press.
        const auto point = mFound.find(t.step);
        if (point != mFound.end()) sink.touches(t.phase, {{0, point->second}});
    }
    for (KeyCode key : f.keys) {
        // Both halves are sent within one frame, so a scripted key is never held across frames.
        sink.key(key, true);
        sink.key(key, false);
    }
}

const std::vector<std::string>& InputScript::shotsAfter(int frame) const {
    // A static, because the function returns a reference that must outlive the call.
    static const std::vector<std::string> none;
    if (frame < 0 || isOver(frame)) return none;
    return mFrames[size_t(frame)].shots;
}

}  // namespace eng
