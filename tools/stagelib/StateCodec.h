// Packing a board state into the few bytes the board needs: the piece's cell, where the pushed obstacles
// stand, which cracks have broken, and each walking obstacle's cell and place in its list, every field in
// just the bits its range needs. The pushed obstacles never change in number, so their cells are kept as
// the rank of the set among all sets of that size (about 35 bits for 8 obstacles on 80 cells, against 80
// bits as one bit per cell); when that many sets do not fit in 64 bits, as one bit per cell.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "stagelib/Rules.h"

namespace stagetool {

class StateCodec {
public:
    explicit StateCodec(const Board& board);
    size_t keySize() const { return mKeySize; }
    // Writes keySize() bytes; equal states give equal keys, different states different keys.
    void encode(const State& state, uint8_t* out) const;
    void decode(const uint8_t* key, State& state) const;

private:
    // The number of ways to choose k of n cells (k <= the obstacles' number), UINT64_MAX when larger.
    uint64_t choose(int n, size_t k) const { return mChoose[size_t(n) * (mCraps + 1) + k]; }

    int mCells;
    int mCellBits;
    size_t mCraps;
    bool mRankCraps;
    int mRankBits = 0;
    std::vector<uint64_t> mChoose;  // by (n, k), n up to the cells
    std::vector<int> mCracks;
    std::vector<int> mWalkerListBits;  // by walking obstacle: the bits of its place in its list
    size_t mKeySize;
};

}  // namespace stagetool
