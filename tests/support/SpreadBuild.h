// Scene builds spread over frames, as the desktop game makes them, checked against the same scene built at
// once, as the headless runs build it.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace eng {
class Harness;
class Node;
class Scene;
}  // namespace eng

namespace qptest {

// What a node and everything under it draws, one line a command in draw order, without node addresses:
// the kind, the picture or text, the corners, colours and texture corners, the blend, clip and shader.
std::vector<std::string> drawingOf(eng::Node* root);

// Makes the scene twice with `make`: once built at once, once with spread builds on, brought in through
// the game's fade and stepped frame by frame until the fade has ended. Checks that the spread build took
// more than one frame, that no frame drew any of it before it was built, and that once built it draws
// exactly what the scene built at once draws. `reset` runs before each build, to put back what a build
// changes in the stored data.
void expectSpreadBuildDrawsAsBuiltAtOnce(eng::Harness& harness, const std::function<eng::Scene*()>& make,
                                         const std::function<void()>& reset = {});

}  // namespace qptest
