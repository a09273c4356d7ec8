// The settings table and the typed reads and writes over the engine's store.
#include "data/UserDefaultManager.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#include "engine/platform/UserDefault.h"

namespace {

using U = UserDefaultManager;

// Built on the first call and never changed afterwards, so references into it stay valid. Every
// enumerator of eTYPE needs a row here, or keyInfo throws for it. A FLOAT row must also give its
// range: the defaults are 0 and 0, which would clamp every value to 0.
const std::map<int, U::KeyInfo>& keyTable() {
    static const std::map<int, U::KeyInfo> table = {
        {U::CURRENT_AREA_ID, {"CURRENT_AREA_ID", U::INT, false}},
        {U::STAMINA_RECOVERY_TIME, {"STAMINA_RECOVERY_TIME", U::STRING, false}},
        {U::TUTORIAL_STAGE_STAR, {"TUTORIAL_STAGE_STAR", U::INT, false}},
        {U::IS_TUTORIAL_AREA_DONE, {"IS_TUTORIAL_AREA_DONE", U::BOOL, false}},
        {U::IS_AREA_FIRST_ENTER_DONE, {"IS_AREA_FIRST_ENTER_DONE", U::BOOL, false}},
        {U::IS_TALK_RESERVED, {"IS_TALK_RESERVED", U::BOOL, false}},
        {U::RESERVED_TALK_CHARA_ID, {"RESERVED_TALK_CHARA_ID", U::INT, false}},
        {U::RESERVED_TALK_ID, {"RESERVED_TALK_ID", U::INT, false}},
        {U::BGM_VOLUME, {"BGM_VOLUME", U::FLOAT, false, 0.0f, 1.0f}},
        {U::SE_VOLUME, {"SE_VOLUME", U::FLOAT, false, 0.0f, 1.0f}},
        {U::SERVICE_YEAR, {"SERVICE_YEAR", U::INT, false}},
        {U::SERVICE_MONTH, {"SERVICE_MONTH", U::INT, false}},
        {U::SERVICE_DAY, {"SERVICE_DAY", U::INT, false}},
        {U::STAMINA_CLOCK_SEEN, {"STAMINA_CLOCK_SEEN", U::STRING, false}},
        {U::IS_SQUARE_TUTORIAL_SHOWN, {"IS_SQUARE_TUTORIAL_SHOWN", U::BOOL, true}},
        {U::IS_BARRICADE_TUTORIAL_SHOWN, {"IS_BARRICADE_TUTORIAL_SHOWN", U::BOOL, true}},
        {U::AREA_FOCUS_STAGE_NO, {"AREA_FOCUS_STAGE_NO", U::INT, true}},
        {U::IS_SENT_AREA_ALL_CLEAR, {"IS_SENT_AREA_ALL_CLEAR", U::BOOL, true}},
        {U::IS_SENT_AREA_ALL_PERFECT, {"IS_SENT_AREA_ALL_PERFECT", U::BOOL, true}},
        {U::TALK_SHOW_COUNT, {"TALK_SHOW_COUNT", U::INT, false}},
        {U::IS_SENT_FIRST_GACHA, {"IS_SENT_FIRST_GACHA", U::BOOL, true}},
        {U::IS_SENT_COLLECTION_COMPLETE, {"IS_SENT_COLLECTION_COMPLETE", U::BOOL, true}},
    };
    return table;
}

// Words for the error messages of checkedKey.
const char* valueTypeName(U::eVALUE_TYPE type) {
    switch (type) {
        case U::INT:
            return "int";
        case U::FLOAT:
            return "float";
        case U::BOOL:
            return "bool";
        case U::STRING:
            return "string";
    }
    // Reached only by a value outside the enumerators; the switch has no default, so a compiler
    // can warn when a new type lacks a case.
    return "?";
}

eng::UserDefault* store() {
    return eng::UserDefault::getInstance();
}

}  // namespace

const UserDefaultManager::KeyInfo& UserDefaultManager::keyInfo(eTYPE type) {
    auto it = keyTable().find(type);
    // An int cast to eTYPE can hold a number without a row, so the lookup is tested here and the
    // message carries that number.
    if (it == keyTable().end()) throw std::out_of_range("no setting has the number " + std::to_string(type));
    return it->second;
}

UserDefaultManager* UserDefaultManager::getInstance() {
    static UserDefaultManager instance;
    return &instance;
}

UserDefaultManager::~UserDefaultManager() = default;

std::string UserDefaultManager::makeKey(eTYPE type) {
    return std::to_string(int(type));
}

// The "_" keeps number and sub-key apart: 500 with "3" would otherwise read "5003". Neither form
// of makeKey looks at the table; checkedKey does that before calling them.
std::string UserDefaultManager::makeKey(eTYPE type, const std::string& subKey) {
    return std::to_string(int(type)) + "_" + subKey;
}

// The gate of the typed getters, setters and write builders: it returns the key text only when the
// value type and the form both match the table. A null subKey means the caller used the form
// without one, while an empty string still counts as a sub-key and gives "500_". The type is
// tested first, so a call wrong in both ways reports the type.
std::string UserDefaultManager::checkedKey(eTYPE type, eVALUE_TYPE valueType, const std::string* subKey) {
    const KeyInfo& info = keyInfo(type);
    if (info.valueType != valueType) {
        throw std::logic_error(std::string("setting ") + info.name + " holds a " +
                               valueTypeName(info.valueType) + ", not a " + valueTypeName(valueType));
    }
    // One comparison catches both mistakes: a missing sub-key and one that is not wanted.
    if (info.hasSubKey != (subKey != nullptr)) {
        throw std::logic_error(std::string("setting ") + info.name +
                               (info.hasSubKey ? " needs a sub-key" : " takes no sub-key"));
    }
    return subKey ? makeKey(type, *subKey) : makeKey(type);
}

int UserDefaultManager::getInt(eTYPE type) {
    return store()->getIntegerForKey(checkedKey(type, INT, nullptr), 0);
}

void UserDefaultManager::setInt(eTYPE type, int value) {
    store()->setIntegerForKey(checkedKey(type, INT, nullptr), value);
}

// The caller picks the default here, so it can tell an absent entry from a stored 0, which getInt
// without a sub-key cannot.
int UserDefaultManager::getInt(eTYPE type, const std::string& subKey, int defaultValue) {
    return store()->getIntegerForKey(checkedKey(type, INT, &subKey), defaultValue);
}

void UserDefaultManager::setInt(eTYPE type, const std::string& subKey, int value) {
    store()->setIntegerForKey(checkedKey(type, INT, &subKey), value);
}

float UserDefaultManager::getFloat(eTYPE type) {
    return getFloat(type, 0.0f);
}

float UserDefaultManager::getFloat(eTYPE type, float defaultValue) {
    const float value = store()->getFloatForKey(checkedKey(type, FLOAT, nullptr), defaultValue);
    // This must come before the clamp, since NaN compares false with both bounds and would pass
    // through it. A stored infinity also ends here and gives the default, not the nearest bound.
    // An absent key takes the path below, so its default is clamped: 2.0 for BGM_VOLUME comes back
    // as 1.0.
    if (!std::isfinite(value)) return defaultValue;
    const KeyInfo& info = keyInfo(type);
    return std::clamp(value, info.minValue, info.maxValue);
}

void UserDefaultManager::setFloat(eTYPE type, float value) {
    // Taken first, so a wrong key or type is reported before the value is looked at and nothing is
    // stored.
    const std::string key = checkedKey(type, FLOAT, nullptr);
    const KeyInfo& info = keyInfo(type);
    // Only NaN is refused: an infinity has a nearest bound, so positive infinity is stored as 1.0
    // for a volume.
    if (std::isnan(value)) {
        throw std::invalid_argument(std::string("setting ") + info.name + " cannot be set to NaN");
    }
    store()->setFloatForKey(key, std::clamp(value, info.minValue, info.maxValue));
}

bool UserDefaultManager::getBool(eTYPE type) {
    return store()->getBoolForKey(checkedKey(type, BOOL, nullptr), false);
}

void UserDefaultManager::setBool(eTYPE type, bool value) {
    store()->setBoolForKey(checkedKey(type, BOOL, nullptr), value);
}

bool UserDefaultManager::getBool(eTYPE type, const std::string& subKey) {
    return store()->getBoolForKey(checkedKey(type, BOOL, &subKey), false);
}

void UserDefaultManager::setBool(eTYPE type, const std::string& subKey, bool value) {
    store()->setBoolForKey(checkedKey(type, BOOL, &subKey), value);
}

std::string UserDefaultManager::getString(eTYPE type) {
    return store()->getStringForKey(checkedKey(type, STRING, nullptr), "");
}

void UserDefaultManager::setString(eTYPE type, const std::string& value) {
    store()->setStringForKey(checkedKey(type, STRING, nullptr), value);
}

// The builders check the key at once but do not touch the store, so a misuse throws before any
// part of a batch is written. The value is held as text, since apply stores strings for every
// type.
UserDefaultManager::Write UserDefaultManager::intWrite(eTYPE type, int value) {
    return {checkedKey(type, INT, nullptr), std::to_string(value)};
}

// For example AREA_FOCUS_STAGE_NO with sub-key "3" and value 7 gives the key "500_3" and the text
// "7".
UserDefaultManager::Write UserDefaultManager::intWrite(eTYPE type, const std::string& subKey, int value) {
    return {checkedKey(type, INT, &subKey), std::to_string(value)};
}

// Booleans travel as the words "true" and "false", not as 1 and 0.
UserDefaultManager::Write UserDefaultManager::boolWrite(eTYPE type, bool value) {
    return {checkedKey(type, BOOL, nullptr), value ? "true" : "false"};
}

UserDefaultManager::Write UserDefaultManager::boolWrite(eTYPE type, const std::string& subKey, bool value) {
    return {checkedKey(type, BOOL, &subKey), value ? "true" : "false"};
}

// The text is kept unchanged; StaminaManager passes its two moments this way as decimal seconds.
UserDefaultManager::Write UserDefaultManager::stringWrite(eTYPE type, const std::string& value) {
    return {checkedKey(type, STRING, nullptr), value};
}

// Merges the batch by key and hands it to the store in a single call. Keys are taken as they
// stand, because the builders have already checked them against the table.
void UserDefaultManager::apply(const std::vector<Write>& writes) {
    std::map<std::string, std::string> values;
    for (const Write& write : writes) values[write.key] = write.value;  // a later write of a key wins
    // An empty batch leaves the store untouched.
    if (!values.empty()) store()->setStringsForKeys(values);
}

// These keys bypass the table and its checks. They cannot meet a setting's key, which starts with
// its number, while these start with a letter. A version never marked reads false.
bool UserDefaultManager::getIsInitVersion(const std::string& version) {
    return store()->getBoolForKey("IsInitVersion_" + version, false);
}

void UserDefaultManager::setIsInitVersion(const std::string& version) {
    store()->setBoolForKey("IsInitVersion_" + version, true);
}
