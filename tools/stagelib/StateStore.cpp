// Packing states and the open-addressing table that finds them.
#include "stagelib/StateStore.h"

#include <cstring>

namespace stagetool {

StateCodec::StateCodec(const Board& board)
    : mCells(board.cells),
      mCellBytes(size_t(board.cells + 7) / 8),
      mCracks(board.crackCells),
      mWalkers(board.walkerStart.size()) {
    mCrackBytes = (mCracks.size() + 7) / 8;
    mKeySize = 1 + mCellBytes + mCrackBytes + 2 * mWalkers;
}

void StateCodec::encode(const State& s, uint8_t* out) const {
    std::memset(out, 0, mKeySize);
    out[0] = uint8_t(s.piece);
    uint8_t* craps = out + 1;
    uint8_t* cracks = craps + mCellBytes;
    uint8_t* walkers = cracks + mCrackBytes;
    for (int i = 0; i < mCells; ++i) {
        const uint8_t top = s.top[size_t(i)];
        if (top == kCrap) {
            craps[i >> 3] |= uint8_t(1u << (i & 7));
        } else if (top >= kWalker) {
            const size_t k = top - kWalker;
            walkers[2 * k] = uint8_t(i);
            walkers[2 * k + 1] = s.walkerIndex[k];
        }
    }
    for (size_t c = 0; c < mCracks.size(); ++c) {
        if (s.broken[size_t(mCracks[c])]) cracks[c >> 3] |= uint8_t(1u << (c & 7));
    }
}

void StateCodec::decode(const uint8_t* key, State& s) const {
    s = State();
    s.piece = key[0];
    const uint8_t* craps = key + 1;
    const uint8_t* cracks = craps + mCellBytes;
    const uint8_t* walkers = cracks + mCrackBytes;
    for (int i = 0; i < mCells; ++i) {
        if (craps[i >> 3] & (1u << (i & 7))) s.top[size_t(i)] = kCrap;
    }
    for (size_t c = 0; c < mCracks.size(); ++c) {
        if (cracks[c >> 3] & (1u << (c & 7))) s.broken[size_t(mCracks[c])] = 1;
    }
    for (size_t k = 0; k < mWalkers; ++k) {
        s.top[walkers[2 * k]] = uint8_t(kWalker + k);
        s.walkerIndex[k] = walkers[2 * k + 1];
    }
}

StateStore::StateStore(size_t keySize) : mKeySize(keySize), mTable(1 << 10, 0), mMask((1 << 10) - 1) {}

uint64_t StateStore::hash(const uint8_t* key) const {
    uint64_t h = 0x243F6A8885A308D3ull ^ mKeySize;
    size_t i = 0;
    for (; i + 8 <= mKeySize; i += 8) {
        uint64_t chunk;
        std::memcpy(&chunk, key + i, 8);
        h = (h ^ chunk) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 29;
    }
    uint64_t tail = 0;
    std::memcpy(&tail, key + i, mKeySize - i);
    h = (h ^ tail) * 0xBF58476D1CE4E5B9ull;
    h ^= h >> 31;
    h *= 0x94D049BB133111EBull;
    return h ^ (h >> 32);
}

uint32_t StateStore::find(const uint8_t* k) const {
    for (size_t slot = hash(k) & mMask;; slot = (slot + 1) & mMask) {
        const uint32_t entry = mTable[slot];
        if (!entry) return kNone;
        if (std::memcmp(key(entry - 1), k, mKeySize) == 0) return entry - 1;
    }
}

uint32_t StateStore::insert(const uint8_t* k, bool& added) {
    if ((mCount + 1) * 2 > mTable.size()) grow();
    size_t slot = hash(k) & mMask;
    for (;; slot = (slot + 1) & mMask) {
        const uint32_t entry = mTable[slot];
        if (!entry) break;
        if (std::memcmp(key(entry - 1), k, mKeySize) == 0) {
            added = false;
            return entry - 1;
        }
    }
    const uint32_t index = uint32_t(mCount++);
    mKeys.insert(mKeys.end(), k, k + mKeySize);
    mTable[slot] = index + 1;
    added = true;
    return index;
}

void StateStore::grow() {
    std::vector<uint32_t> old = std::move(mTable);
    mTable.assign(old.size() * 2, 0);
    mMask = mTable.size() - 1;
    for (const uint32_t entry : old) {
        if (!entry) continue;
        size_t slot = hash(key(entry - 1)) & mMask;
        while (mTable[slot]) slot = (slot + 1) & mMask;
        mTable[slot] = entry;
    }
}

}  // namespace stagetool
