// The player's data folder kept in the browser's localStorage, so progress and settings survive reloads
// and closed tabs. The folder itself lives in memory (emscripten's MEMFS); every file in it is mirrored
// into one localStorage entry, written whole in one call, so an entry is always a complete copy.
//
// Why localStorage: its writes finish before the call returns, and a page cannot unload in the middle of
// a script, so whatever a frame committed is stored before the next reload or close can happen. IndexedDB
// and OPFS write asynchronously and lose a commit made just before a reload.
//
// The database and its rollback journal are separate entries: a journal present at a sync is stored before
// the database, and removed after it, so a store caught between the two still opens to a consistent state
// (SQLite plays a leftover journal back into the database, which gives the state before the transaction).
#pragma once

#include <string>

namespace eng::web {

// Fills `folder` (created when missing) from the entries stored under `keyPrefix`. When the browser
// refuses its storage (private mode, storage switched off), the folder starts empty and problem() says so.
// Only one tab of the game saves: in a second one problem() says that its progress is not saved.
void restoreFolder(const std::string& folder, const std::string& keyPrefix);

// Stores what changed in the folder since the last sync: after each frame and when the page is hidden.
// A write the browser refuses (a full quota) stops the saving for the rest of the run, with problem() set;
// the game goes on with the folder in memory.
void syncFolder();

// "" while saving works; otherwise what the player should be told, in words.
std::string problem();

}  // namespace eng::web
