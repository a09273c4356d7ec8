// Small helpers the area map uses when it writes progress: one transaction around several writes, and
// reading the character ids that master rows hold as decimal text.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace area {

// Runs the writes between begin and commit; when one of them throws, everything is rolled back and the
// error goes on to the caller.
void inTransaction(const std::function<void()>& writes);

// A decimal character id. Throws std::invalid_argument naming `where` and the text when it is not one.
int parseCharaId(const std::string& text, const std::string& where);
// Comma-separated decimal ids ("4,5"); empty pieces are skipped, so "" gives no id.
std::vector<int> parseCharaIds(const std::string& text, const std::string& where);

}  // namespace area
