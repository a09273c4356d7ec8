// Reading and writing the JSON stage format.
#include "stagelib/StageJson.h"

namespace stagetool {

namespace {

// Converts stages between JSON and StageRecord in both directions. Reading goes from the document
// root to one readStageJson call per stage object, which fills the scalars first and then the cell
// lists, since each cell copies its stage_id from the owner. Along the way the source positions
// are kept in a map under keys such as "squares/0", beside the values they belong to. Writing uses
// the same key names, so its output has the shape the reader accepts.
template <typename Record>
std::vector<Record> readCells(const StageRecord& owner, const JsonCursor& list, const std::string& name,
                              std::map<std::string, SourcePos>& positions) {
    std::vector<Record> out;
    size_t n = 0;
    for (const JsonCursor& item : list.elements()) {
        item.allowKeys({"x", "y", "type", "param"});
        Record record;
        record.stage_id = owner.stage.stage_id;
        record.x = item.at("x").asInt();
        record.y = item.at("y").asInt();
        const int type = item.at("type").asInt();
        // The two record types name their type field differently. Only the branch for the
        // instantiated type is compiled; a plain if would not build for either.
        if constexpr (std::is_same_v<Record, StageSquare>) {
            record.square_type = type;
        } else {
            record.barricade_type = type;
        }
        record.param = item.getString("param", "");
        // The number is the cell's zero-based index in the returned list: the second square is
        // found under "squares/1".
        positions[name + "/" + std::to_string(n++)] = item.pos();
        out.push_back(std::move(record));
    }
    return out;
}

}  // namespace

// A missing step_count or perfect_count reads as 0, and missing lists leave the record's own
// defaults in place.
StageRecord readStageJson(const JsonCursor& object) {
    object.allowKeys({"stage_id", "width", "height", "start_x", "start_y", "step_count", "perfect_count",
                      "squares", "barricades", "hints"});
    StageRecord record;
    record.origin = object.pos();
    Stage& s = record.stage;
    s.stage_id = object.at("stage_id").asInt();
    s.width = object.at("width").asInt();
    s.height = object.at("height").asInt();
    s.start_x = object.at("start_x").asInt();
    s.start_y = object.at("start_y").asInt();
    s.step_count = object.getInt("step_count", 0);
    s.perfect_count = object.getInt("perfect_count", 0);
    // The has test matters for the two optional counts: one that fell back to 0 gets no position,
    // so a lookup must allow for its absence.
    for (const char* key : {"stage_id", "width", "height", "step_count", "perfect_count"}) {
        if (object.has(key)) record.positions[key] = object.at(key).pos();
    }
    // Both start coordinates share this one entry, which points at start_x.
    record.positions["start"] = object.at("start_x").pos();
    if (object.has("squares")) {
        record.squares = readCells<StageSquare>(record, object.at("squares"), "squares", record.positions);
    }
    if (object.has("barricades")) {
        record.barricades =
            readCells<StageBarricade>(record, object.at("barricades"), "barricades", record.positions);
    }
    if (object.has("hints")) {
        const JsonCursor hints = object.at("hints");
        record.positions["hints"] = hints.pos();
        std::vector<int> directions;
        for (const JsonCursor& hint : hints.elements()) {
            // The size before the push is the index of the hint about to be added, so the first
            // one is stored as "hints/0".
            record.positions["hints/" + std::to_string(directions.size())] = hint.pos();
            directions.push_back(hint.asInt());
        }
        record.setHintDirections(directions);
    }
    return record;
}

std::vector<StageRecord> parseStageJson(const std::string& text, const std::string& file) {
    const JsonDocument doc = JsonDocument::parse(text, file);
    const JsonCursor root(doc);
    std::vector<StageRecord> out;
    // An empty array gives an empty result. A root that is not an array is read as a single stage
    // object.
    if (root.isArray()) {
        for (const JsonCursor& item : root.elements()) out.push_back(readStageJson(item));
    } else {
        out.push_back(readStageJson(root));
    }
    return out;
}

// The ordered JSON type keeps insertion order, so the order of the assignments below is the order
// of keys in the output. Origin and positions are not written.
nlohmann::ordered_json stageToJson(const StageRecord& record) {
    const Stage& s = record.stage;
    // The callable supplies the type field, whose name differs between squares and barricades, so
    // one lambda serves both lists. An empty param is written too.
    auto cells = [](const auto& list, auto typeOf) {
        nlohmann::ordered_json out = nlohmann::ordered_json::array();
        for (const auto& r : list) {
            nlohmann::ordered_json cell;
            cell["x"] = r.x;
            cell["y"] = r.y;
            cell["type"] = typeOf(r);
            cell["param"] = r.param;
            out.push_back(std::move(cell));
        }
        return out;
    };
    nlohmann::ordered_json out;
    out["stage_id"] = s.stage_id;
    out["width"] = s.width;
    out["height"] = s.height;
    out["start_x"] = s.start_x;
    out["start_y"] = s.start_y;
    out["step_count"] = s.step_count;
    out["perfect_count"] = s.perfect_count;
    out["squares"] = cells(record.squares, [](const StageSquare& q) { return q.square_type; });
    out["barricades"] = cells(record.barricades, [](const StageBarricade& b) { return b.barricade_type; });
    out["hints"] = record.hintDirections();
    return out;
}

}  // namespace stagetool
