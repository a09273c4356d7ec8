// Event names by type, forwarded to Analyze.
#include "bridge/AnalyzeManager.h"

#include <stdexcept>

#include "bridge/Analyze.h"

// Turns an event type into the name the host logs and sends it through a single Analyze object.
// The three sendAnalyze forms share getEventName and analyze(), and differ only in how many
// parameters they pass on. The enum numbers stay on this side; the host receives the event's
// string instead.
AnalyzeManager* AnalyzeManager::getInstance() {
    // Lives until the process ends, like every manager.
    static AnalyzeManager* instance = new AnalyzeManager();
    return instance;
}

AnalyzeManager::AnalyzeManager() = default;
AnalyzeManager::~AnalyzeManager() = default;

// Calling it again merely replaces the object, which carries no state to lose.
void AnalyzeManager::initialize() {
    mAnalyze = std::make_unique<Analyze>();
}

std::string AnalyzeManager::getEventName(eTYPE type) {
    switch (type) {
        case AREA_OPEN:
            return "AreaOpen";
        case AREA_ENTER:
            return "AreaEnter";
        case AREA_LOCK_OPEN:
            return "AreaLockOpen";
        case AREA_ALL_CLEAR:
            return "AreaAllClear";
        case AREA_ALL_PERFECT:
            return "AreaAllPerfect";
        case TALK_SHOW:
            return "TalkShow";
        case FIRST_GACHA:
            return "FirstGacha";
        case COLLECTION_COMPLETE:
            return "CollectionComplete";
        case SHARE:
            return "Share";
    }
    // Reached only by a number outside the enum, such as 9 cast to eTYPE; the throw happens before
    // anything goes to the host.
    throw std::out_of_range("AnalyzeManager: no analytics event for type " + std::to_string(int(type)));
}

Analyze& AnalyzeManager::analyze() {
    // Analyze holds no state, so an event sent before start-up's initialize is not lost.
    if (!mAnalyze) initialize();
    return *mAnalyze;
}

void AnalyzeManager::sendAnalyze(eTYPE type) {
    analyze().analyze(getEventName(type));
}

void AnalyzeManager::sendAnalyze(eTYPE type, const std::string& paramName, int paramValue) {
    analyze().analyze(getEventName(type), paramName, paramValue);
}

void AnalyzeManager::sendAnalyze(eTYPE type, const std::string& paramName1, int paramValue1,
                                 const std::string& paramName2, int paramValue2) {
    analyze().analyze(getEventName(type), paramName1, paramValue1, paramName2, paramValue2);
}
