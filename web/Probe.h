// What the page's tests (and a curious player's console) can ask the running game: the scene shown,
// where the things to touch are (in the page's CSS pixels), how a play went and what is stored. Read
// only: nothing here changes the game, every input still goes through the page's own events.
#pragma once

#include <string>

namespace webprobe {

// {"scene": "title" | "tutorial_area" | "area" | "puzzle" | "gacha" | "collection" | "", "frames": N,
//  "paused": bool, "tutorialDone": bool, "notice": "...", "targets": {"name": [x, y], ...},
//  "pictures": {"fromBrowser": N, "lateDecodes": N, "loading": bool},
//  "puzzle": {"area", "stage", "result", "decided", "solution": "UDRL..."} while a puzzle plays}
std::string stateJson();

// The stars stored for a stage of an area (0 when not cleared, -1 when the player has no row for it).
int storedStars(int area, int stageNo);

}  // namespace webprobe
