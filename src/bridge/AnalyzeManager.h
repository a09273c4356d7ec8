// Names the game's analytics events and forwards them, with up to two integer parameters, to the host's
// logging method through Analyze. The once-only guards live with the callers (the settings store).
#pragma once

#include <memory>
#include <string>

class Analyze;

class AnalyzeManager {
public:
    // The numbers are stable: they identify the events in the callers' guards and in tests.
    enum eTYPE {
        AREA_OPEN = 0,            // "AreaOpen", "areaId"
        AREA_ENTER = 1,           // "AreaEnter", "areaId"
        AREA_LOCK_OPEN = 2,       // "AreaLockOpen", "areaId", "lockNo"
        AREA_ALL_CLEAR = 3,       // "AreaAllClear", "areaId"
        AREA_ALL_PERFECT = 4,     // "AreaAllPerfect", "areaId"
        TALK_SHOW = 5,            // "TalkShow", "count"
        FIRST_GACHA = 6,          // "FirstGacha", "areaId"
        COLLECTION_COMPLETE = 7,  // "CollectionComplete", "areaId"
        SHARE = 8,                // "Share", no parameters
    };

    static AnalyzeManager* getInstance();
    virtual ~AnalyzeManager();

    // Creates the Analyze object (start-up).
    void initialize();

    // The event name of a type; throws std::out_of_range naming the value for anything else.
    static std::string getEventName(eTYPE type);

    void sendAnalyze(eTYPE type);
    void sendAnalyze(eTYPE type, const std::string& paramName, int paramValue);
    void sendAnalyze(eTYPE type, const std::string& paramName1, int paramValue1,
                     const std::string& paramName2, int paramValue2);

private:
    AnalyzeManager();
    Analyze& analyze();
    std::unique_ptr<Analyze> mAnalyze;
};
