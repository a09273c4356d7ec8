// The settings journal table: recording in the caller's transaction, storing after its commit.
#include "data/SettingsJournal.h"

#include "data/SqliteManager.h"
#include "data/SqliteQuery.h"
#include "engine/platform/UserDefault.h"

namespace {

constexpr const char* kCreateTable =
    "create table if not exists settings_journal (key text not null primary key, value text not null);";

SqliteManager* db() {
    return SqliteManager::getInstance();
}

std::vector<UserDefaultManager::Write> recorded() {
    // Before the first record the table does not exist: the query does not prepare and nothing is pending.
    return SqliteQuery::selectList<UserDefaultManager::Write>(
        "select key, value from settings_journal order by rowid;", [](sqlite3_stmt* s) {
            return UserDefaultManager::Write{SqliteQuery::columnText(s, 0), SqliteQuery::columnText(s, 1)};
        });
}

}  // namespace

void SettingsJournal::record(const std::vector<UserDefaultManager::Write>& writes) {
    if (writes.empty()) return;
    db()->create(kCreateTable);
    for (const UserDefaultManager::Write& write : writes) {
        char* sql = sqlite3_mprintf("insert or replace into settings_journal (key, value) values (%Q, %Q);",
                                    write.key.c_str(), write.value.c_str());
        std::string text(sql ? sql : "");
        sqlite3_free(sql);
        SqliteManager::ScriptResult result = db()->execute(text);
        if (result.failed) {
            throw SqliteError(db()->getDbPath(), "cannot record a settings write: " + result.message,
                              result.code);
        }
    }
}

int SettingsJournal::apply() {
    const std::vector<UserDefaultManager::Write> writes = recorded();
    if (writes.empty()) return 0;
    UserDefaultManager::getInstance()->apply(writes);
    // The rows go only once the store holding them is on disk (the store may write in the background):
    // a kill before that leaves them for the next start.
    eng::UserDefault::getInstance()->flush();
    db()->insertOrUpdate("delete from settings_journal;");
    return static_cast<int>(writes.size());
}

bool SettingsJournal::hasPending() {
    return !recorded().empty();
}
