// The stage tool's own implementation of the board's rules, written for speed: a board is a few flat
// arrays, a move is a function of (board, state, flick). It follows the game's sequence exactly, in two
// variants:
//   - played: what the game controller does with a flick (slides cell by cell, the push at the end of a
//     slide only on a non-ground stop, none after a jump landing, the walking obstacles' step after every
//     slide, and the turn planning whenever the last animation ends: after the obstacles' step, after a
//     push from rest, and also in mid-air when a jump pad's bounce ends before the piece lands);
//   - hinted: what the hint replay does (a slide resolved in one go, a push also after a jump landing,
//     one planning per flick).
// The differential test plays random boards through these and through the game's own board (replay)
// and requires the same results.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "stagelib/StageRecord.h"

namespace stagetool {

constexpr int kMaxCells = 128;
constexpr int kMaxWalkers = 32;

// What stands on a cell: nothing, the pushed obstacle, or walking obstacle k (kWalker + k).
enum : uint8_t { kEmpty = 0, kCrap = 1, kWalker = 2 };

// The part of a stage that never changes, and where everything starts.
struct Board {
    int width = 0;
    int height = 0;
    int cells = 0;
    std::vector<uint8_t> square;  // eSQUARE_TYPE by cell (unknown numbers read as NORMAL, as in the game)
    std::vector<int> crackCells;  // the cells holding a crack
    std::vector<std::vector<int>> walkerDirections;  // by walking obstacle, in record order
    std::vector<int> walkerStart;                    // the cell each starts on
    std::vector<int> crapStart;
    int start = 0;

    // Throws std::invalid_argument for records the game itself cannot build (a record off the board, a
    // walking obstacle whose list is empty or not made of numbers) and for boards beyond the solver's
    // limits (kMaxCells cells, kMaxWalkers walking obstacles).
    explicit Board(const StageRecord& record);
    Board() = default;
};

// Everything a move can change.
struct State {
    int piece = 0;
    std::array<uint8_t, kMaxCells> top{};            // kEmpty, kCrap or kWalker + k, by cell
    std::array<uint8_t, kMaxCells> broken{};         // 1 where a crack has broken
    std::array<uint8_t, kMaxWalkers> walkerIndex{};  // each walking obstacle's position in its list

    bool operator==(const State& o) const = default;
};

State startState(const Board& board);

// Calls f(cell) for each of the first `cells` cells whose top is at least `least` (kCrap: anything on it,
// kWalker: a walking obstacle), in cell order. Most cells are empty, so it looks at eight a step.
template <class F>
void forEachTop(const State& s, int cells, uint8_t least, F&& f) {
    static_assert(kWalker + kMaxWalkers <= 0x80 && kCrap == 1 && kWalker == 2);
    const uint64_t keep = least >= kWalker ? 0xFEFEFEFEFEFEFEFEull : ~uint64_t(0);
    for (int base = 0; base < cells; base += 8) {
        uint64_t word;
        std::memcpy(&word, s.top.data() + base, sizeof word);
        for (word &= keep; word;) {
            const int byte = std::countr_zero(word) / 8;
            if (base + byte < cells) f(base + byte);
            word &= ~(uint64_t(0xFF) << (byte * 8));
        }
    }
}

// A walking obstacle's list as the game reads it: pieces between commas, blanks around a piece allowed,
// each a decimal number. False for an empty list or another piece (the game builds no obstacle then).
bool readDirectionList(const std::string& text, std::vector<int>& out);

struct MoveResult {
    enum Kind : uint8_t {
        BUMP,   // nothing moved
        PUSH,   // a push from rest: not counted, nobody steps
        SLIDE,  // the piece slid (and maybe jumped); walking obstacles stepped
        GOAL,   // the piece reached the goal
    };
    Kind kind = BUMP;
    bool counted = false;  // the move adds one to the count
};

MoveResult playFlick(const Board& board, State& state, int direction);
MoveResult hintFlick(const Board& board, State& state, int direction);

// The hint replay's test for the flick to show on a page: the move is possible and the start or the
// next square is slippery.
bool isSlipMove(const Board& board, const State& state, int direction);
// The game's stuck test: no flick from the piece's cell slides or pushes.
bool canMoveAny(const Board& board, const State& state);
bool onGoal(const Board& board, const State& state);

}  // namespace stagetool
