// A timeline animation as read from its file: the stage, the root movie "_root" with its frame count and
// rate, the sprites with their keyframes, and the named events raised at frames. The file format is
// described in docs/formats/timeline.md.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/math/Geometry.h"

namespace eng {

enum class TimelineEase { Linear, In, Out, InOut, Step };

// One sprite's state at a keyframe; the ease shapes the tween from this key to the next one.
struct TimelineKey {
    int frame = 0;
    float x = 0, y = 0;
    float scaleX = 1, scaleY = 1;
    float rotation = 0;  // degrees, clockwise
    float alpha = 1;     // 0..1
    bool visible = true;
    TimelineEase ease = TimelineEase::Linear;
};

struct TimelineSprite {
    std::string name;
    std::string image;  // the picture, resolved beside the timeline file
    Vec2 anchor{0.5f, 0.5f};
    int line = 0;                   // where the file declares it, for messages
    std::vector<TimelineKey> keys;  // in frame order
};

struct TimelineMark {
    int frame = 0;
    std::string name;
};

struct TimelineData {
    static constexpr const char* kRootMovie = "_root";

    std::string file;
    Size stage;
    float fps = 30;
    int frames = 1;                       // length of "_root"
    bool loop = false;                    // after the last frame: back to frame 0, or stop there
    std::vector<TimelineSprite> sprites;  // in draw order
    std::vector<TimelineMark> events;     // in frame order, file order within a frame

    // The sprite's state at a frame, tweened between its keys; nothing before its first key (hidden).
    static std::optional<TimelineKey> poseAt(const TimelineSprite& sprite, int frame);
};

// Parses timeline text; throws FormatError naming `file` and the line for anything malformed.
TimelineData parseTimeline(const std::string& text, const std::string& file);
// Reads a timeline file through FileUtils (FileError when missing) and parses it.
TimelineData loadTimeline(const std::string& file);

}  // namespace eng
