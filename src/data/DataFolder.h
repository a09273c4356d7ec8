// The data folder (the database and the settings store) as one process's property, and whether the game
// can write there at all.
//
// The lock: "quimbel.lock" in the folder, locked with flock for as long as the holder lives (the kernel
// lets go when the process ends, however it ends) and holding the holder's process id, so a second
// process can say who holds the folder. Two processes on one folder would each keep settings in memory and
// write over the other's, and sum progress from rows the other is changing.
//
// The write check: a database, settings store or folder that cannot be written is found before the
// game takes a heart for a play whose clear it could not record.
#pragma once

#include <string>

class DataFolder {
public:
    // Takes the lock of `dir` for the rest of the process (again in the same process: nothing happens).
    // Returns "" when it is held now, else a sentence naming the folder and what holds it; nothing in the
    // folder is changed then.
    static std::string lock(const std::string& dir);

    // "" when the folder, the database file and the settings store can all be written; otherwise a
    // sentence naming the file and the reason. Creates and removes a probe file in the folder; changes
    // nothing else.
    static std::string writeProblem(const std::string& dir);
};
