// Flick directions as people write them: U, D, R and L for the stored numbers 0 to 3, and move lists
// such as "U,R,D,L".
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace stagetool {

// 'U', 'D', 'R', 'L' for 0 to 3; '?' for any other value.
char directionLetter(int direction);
// The stored number of a letter (either case), or nothing.
std::optional<int> directionOfLetter(char letter);

// "U,R,D,L".
std::string formatMoves(const std::vector<int>& directions);

// Reads a move list: letters separated by commas and/or spaces, or written together ("URDL"). On a bad
// character returns nothing and sets `badAt` to its 0-based offset.
std::optional<std::vector<int>> parseMoves(const std::string& text, size_t* badAt = nullptr);

}  // namespace stagetool
