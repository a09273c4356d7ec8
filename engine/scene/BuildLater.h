// How a build hands its parts to whoever runs them: now, or one a frame while a fade covers the screen.
#pragma once

#include <functional>
#include <utility>

namespace eng {

// Takes a part of a build to run now or in a later frame; parts run in the order given.
using BuildLater = std::function<void(std::function<void()>)>;

// Runs the part through `later`, or at once when there is none.
inline void buildPart(const BuildLater& later, std::function<void()> part) {
    if (later)
        later(std::move(part));
    else
        part();
}

}  // namespace eng
