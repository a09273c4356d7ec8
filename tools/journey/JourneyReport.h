// What a finished journey left in the player's store, checked against the shipped content: every area
// open, every stage perfect, every lock open, every character obtained, every talk heard, every
// challenge won, and each once-only analytics event sent exactly once.
#pragma once

#include <string>
#include <vector>

#include "Journey.h"

namespace journey {

struct JourneyCounts {
    int areasOpen = 0, areasTotal = 0;
    int stagesPerfect = 0, stagesTotal = 0;
    int locksOpen = 0, locksTotal = 0;
    int characters = 0, charactersTotal = 0;
    int talksHeard = 0, talksTotal = 0;
    int challengesWon = 0, challengesTotal = 0;
    std::vector<std::string> faults;  // every count short of its total, and analytics sent twice or never
};

// Reads the store (and the analytics log in `dataDir`) after the journey.
JourneyCounts countJourney(const std::string& dataDir);

// The report's last line.
std::string journeyJson(const JourneyCounts& counts, const JourneyLog& log, long taps, double gameSeconds,
                        double wallSeconds);

}  // namespace journey
