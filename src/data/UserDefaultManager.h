// The game's settings by name: every key of the engine's key/value store is an enumerator of eTYPE,
// optionally qualified by a sub-key (an id as decimal text), read and written with a typed operation.
// The key text is the enumerator's number ("8", "500_3"), so the numbers are part of the stored format.
#pragma once

#include <string>
#include <vector>

class UserDefaultManager {
public:
    enum eTYPE {
        CURRENT_AREA_ID = 0,                // int: area shown when the area map opens
        STAMINA_RECOVERY_TIME = 1,          // string: when all hearts are full, epoch seconds as text
        TUTORIAL_STAGE_STAR = 2,            // int: stars of the tutorial area's stage
        IS_TUTORIAL_AREA_DONE = 3,          // bool
        IS_AREA_FIRST_ENTER_DONE = 4,       // bool
        IS_TALK_RESERVED = 5,               // bool: a talk waits for the area map
        RESERVED_TALK_CHARA_ID = 6,         // int
        RESERVED_TALK_ID = 7,               // int
        BGM_VOLUME = 8,                     // float, 0 to 1
        SE_VOLUME = 9,                      // float, 0 to 1
        SERVICE_YEAR = 10,                  // int: date of the last daily capsule
        SERVICE_MONTH = 11,                 // int
        SERVICE_DAY = 12,                   // int
        STAMINA_CLOCK_SEEN = 13,            // string: the latest clock reading stamina has counted from
        IS_SQUARE_TUTORIAL_SHOWN = 100,     // bool, sub-key square type
        IS_BARRICADE_TUTORIAL_SHOWN = 150,  // bool, sub-key barricade type
        AREA_FOCUS_STAGE_NO = 500,          // int, sub-key area id
        IS_SENT_AREA_ALL_CLEAR = 600,       // bool, sub-key area id
        IS_SENT_AREA_ALL_PERFECT = 601,     // bool, sub-key area id
        TALK_SHOW_COUNT = 602,              // int
        IS_SENT_FIRST_GACHA = 603,          // bool, sub-key area id
        IS_SENT_COLLECTION_COMPLETE = 604,  // bool, sub-key area id
    };
    enum eVALUE_TYPE { INT, FLOAT, BOOL, STRING };

    // What the table says of a key: its name, value type and whether it takes a sub-key.
    struct KeyInfo {
        const char* name;
        eVALUE_TYPE valueType;
        bool hasSubKey;
        // FLOAT keys: the values the game can use. A stored value outside is read clamped (a value that
        // is not a number reads as the default); a write outside is clamped, a write of NaN refused.
        float minValue = 0.0f;
        float maxValue = 0.0f;
    };
    // Throws std::out_of_range naming the value for a number that is not a key.
    static const KeyInfo& keyInfo(eTYPE type);

    static UserDefaultManager* getInstance();
    virtual ~UserDefaultManager();

    // "%d" of the number, and "%d_%s" with a sub-key. Using a key in the wrong form or with the wrong
    // value type is a programming error (std::logic_error naming the key).
    static std::string makeKey(eTYPE type);
    static std::string makeKey(eTYPE type, const std::string& subKey);

    int getInt(eTYPE type);  // 0 when absent
    void setInt(eTYPE type, int value);
    int getInt(eTYPE type, const std::string& subKey, int defaultValue);
    void setInt(eTYPE type, const std::string& subKey, int value);

    float getFloat(eTYPE type);  // 0 when absent
    float getFloat(eTYPE type, float defaultValue);
    void setFloat(eTYPE type, float value);

    bool getBool(eTYPE type);  // false when absent
    void setBool(eTYPE type, bool value);
    bool getBool(eTYPE type, const std::string& subKey);
    void setBool(eTYPE type, const std::string& subKey, bool value);

    std::string getString(eTYPE type);  // "" when absent
    void setString(eTYPE type, const std::string& value);

    // A write prepared now and stored later, all of a batch with one rewrite of the store (so together).
    struct Write {
        std::string key;
        std::string value;
        bool operator==(const Write&) const = default;
    };
    static Write intWrite(eTYPE type, int value);
    static Write intWrite(eTYPE type, const std::string& subKey, int value);
    static Write boolWrite(eTYPE type, bool value);
    static Write boolWrite(eTYPE type, const std::string& subKey, bool value);
    static Write stringWrite(eTYPE type, const std::string& value);
    void apply(const std::vector<Write>& writes);

    // Marks of applied data versions, "IsInitVersion_%s"; the setter always stores true.
    bool getIsInitVersion(const std::string& version);
    void setIsInitVersion(const std::string& version);

private:
    UserDefaultManager() = default;
    static std::string checkedKey(eTYPE type, eVALUE_TYPE valueType, const std::string* subKey);
};
