// Reading and checking the ad account settings.
#include "bridge/AdvertiseSettings.h"

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/platform/FileUtils.h"

namespace {

// Builds the three ad account ids from the settings file and then from environment variables,
// which win. The table pairs each JSON key and variable name with the member it fills, and both
// parse and load walk it, so a further id needs a member and one row. Values from either source
// pass through checkedId; the first bad one throws and no settings are returned.
struct Field {
    const char* key;      // under "imobile" in the file
    const char* envName;  // the environment override
    std::string AdvertiseSettings::*member;
};

const Field kFields[] = {
    {"partner_id", "QP_IMOBILE_PARTNER_ID", &AdvertiseSettings::imobilePartnerId},
    {"media_id", "QP_IMOBILE_MEDIA_ID", &AdvertiseSettings::imobileMediaId},
    {"native_spot_id", "QP_IMOBILE_NATIVE_SPOT_ID", &AdvertiseSettings::imobileNativeSpotId},
};

// An empty string passes, since all_of is true for an empty range, and means no account; "12a"
// throws with its place and value.
std::string checkedId(const std::string& value, const std::string& where) {
    bool digits = std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits) throw AdvertiseSettingsError(where + ": expected decimal digits, got \"" + value + "\"");
    return value;
}

}  // namespace

AdvertiseSettings AdvertiseSettings::parse(const std::string& text, const std::string& source) {
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw AdvertiseSettingsError(source + ": not valid JSON: " + e.what());
    }
    AdvertiseSettings settings;
    if (!root.is_object()) throw AdvertiseSettingsError(source + ": expected a JSON object");
    auto imobile = root.find("imobile");
    if (imobile == root.end()) return settings;
    if (!imobile->is_object()) throw AdvertiseSettingsError(source + ": \"imobile\" must be an object");
    for (const Field& field : kFields) {
        auto value = imobile->find(field.key);
        if (value == imobile->end()) continue;
        std::string where = source + ": imobile." + field.key;
        // An unquoted number such as 123 is refused too; only strings are taken, which keeps
        // leading zeros.
        if (!value->is_string())
            throw AdvertiseSettingsError(where + ": expected a string of decimal digits");
        settings.*field.member = checkedId(value->get<std::string>(), where);
    }
    return settings;
}

AdvertiseSettings AdvertiseSettings::load(const std::function<const char*(const char*)>& getEnv) {
    eng::FileUtils* files = eng::FileUtils::getInstance();
    AdvertiseSettings settings;
    if (files->isFileExist(FILE)) settings = parse(files->getStringFromFile(FILE), FILE);
    // Comes after the file so that the environment overrides it. A variable that is set but empty
    // counts as present and blanks the file's id.
    for (const Field& field : kFields) {
        const char* value = getEnv ? getEnv(field.envName) : std::getenv(field.envName);
        if (value) settings.*field.member = checkedId(value, std::string("environment ") + field.envName);
    }
    return settings;
}
