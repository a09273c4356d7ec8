// The solver's set of board states: each state packed into a fixed number of bytes (the piece, the
// pushed obstacles' cells as bits, the broken cracks as bits, each walking obstacle's cell and list
// position), kept in one array and found again through an open-addressing hash table.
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
    void encode(const State& state, uint8_t* out) const;
    void decode(const uint8_t* key, State& state) const;

private:
    int mCells;
    size_t mCellBytes, mCrackBytes, mKeySize;
    std::vector<int> mCracks;
    size_t mWalkers;
};

class StateStore {
public:
    static constexpr uint32_t kNone = UINT32_MAX;

    explicit StateStore(size_t keySize);
    size_t size() const { return mCount; }
    size_t keySize() const { return mKeySize; }
    const uint8_t* key(uint32_t index) const { return &mKeys[size_t(index) * mKeySize]; }
    // The index of the key, or kNone.
    uint32_t find(const uint8_t* key) const;
    // The index of the key, adding it when new (`added` tells which).
    uint32_t insert(const uint8_t* key, bool& added);
    // Bytes held, for the memory report.
    size_t bytes() const { return mKeys.capacity() + mTable.capacity() * sizeof(uint32_t); }

private:
    uint64_t hash(const uint8_t* key) const;
    void grow();

    size_t mKeySize;
    size_t mCount = 0;
    std::vector<uint8_t> mKeys;
    std::vector<uint32_t> mTable;  // index + 1, 0 for an empty slot
    size_t mMask;
};

}  // namespace stagetool
