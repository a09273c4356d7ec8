// The scene changes of the scene walk, shared by the desktop walk (bench/scene_walk.cpp) and the browser
// page's (web/SceneWalk.cpp), so both measure the same requests in the same order. A request runs inside
// a frame, as a touch handler's would; the set-up before it runs outside the measured frames.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace scenewalk {

struct Change {
    std::string name;
    std::function<void()> prepare;  // outside the measured frames; may be empty
    std::function<void()> request;
    // A scene change is measured until its fade has ended and `frames` more have run; a change on the map
    // (a talk opening) for `frames` frames from its request.
    bool sceneChange = true;
    int frames = 60;
};

// The tutorial area left for the first map view, as the tutorial stage's clear leaves it.
Change firstMapView();

// Opens every area (on the map, after its first view), so that each can be walked; their ids in order.
std::vector<int> openEveryArea();

// One round in an area: the switch to it, its map with its residents met, a talk, a stage and back, the
// capsule machine and back, the collection and back.
std::vector<Change> roundIn(int areaId);

}  // namespace scenewalk
