// The record blocks and their probing table.
#include "stagelib/StateStore.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

namespace stagetool {

namespace {

// Slots enough for `keys` keys at a load of three quarters.
size_t slotsFor(size_t keys) {
    return keys / 3 * 4 + keys % 3 * 2 + 2;
}

}  // namespace

StateStore::StateStore(size_t keySize, size_t valueSize, size_t maxKeys)
    : mKeySize(keySize), mRecordSize(keySize + valueSize), mMaxKeys(std::clamp<size_t>(maxKeys, 1, kMostKeys)) {
    const int indexBits = int(std::bit_width(uint64_t(mMaxKeys)));  // index + 1 <= mMaxKeys
    mIndexMask = indexBits >= 32 ? UINT32_MAX : (uint32_t(1) << indexBits) - 1;
    mTable.assign(std::min<size_t>(1024, slotsFor(mMaxKeys)), 0);
}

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
    if (i < mKeySize) {
        // The last eight bytes (some hashed above too): a fixed-size load instead of a copy of the rest.
        if (mKeySize >= 8) {
            std::memcpy(&tail, key + mKeySize - 8, 8);
        } else {
            std::memcpy(&tail, key, mKeySize);
        }
    }
    h = (h ^ tail) * 0xBF58476D1CE4E5B9ull;
    h ^= h >> 31;
    h *= 0x94D049BB133111EBull;
    return h ^ (h >> 32);
}

// Keys of 8 to 16 bytes, the usual, compare as two words that may overlap.
bool StateStore::sameKey(const uint8_t* a, const uint8_t* b) const {
    if (mKeySize < 8 || mKeySize > 16) return std::memcmp(a, b, mKeySize) == 0;
    uint64_t a0, b0, a1, b1;
    std::memcpy(&a0, a, 8);
    std::memcpy(&b0, b, 8);
    std::memcpy(&a1, a + mKeySize - 8, 8);
    std::memcpy(&b1, b + mKeySize - 8, 8);
    return a0 == b0 && a1 == b1;
}

size_t StateStore::probe(const uint8_t* k, uint64_t h) const {
    const uint32_t t = tag(h);
    size_t slot = home(h);
    for (;; slot = next(slot)) {
        const uint32_t entry = mTable[slot];
        if (!entry) return slot;
        if ((entry & ~mIndexMask) == t && sameKey(key((entry & mIndexMask) - 1), k))
            return slot;
    }
}

uint32_t StateStore::find(const uint8_t* k) const {
    const uint32_t entry = mTable[probe(k, hash(k))];
    return entry ? (entry & mIndexMask) - 1 : kNone;
}

uint32_t StateStore::insert(const uint8_t* k, uint64_t h, bool& added) {
    size_t slot = probe(k, h);
    added = !mTable[slot];
    if (!added) return (mTable[slot] & mIndexMask) - 1;
    if (mCount == mMaxKeys) {
        throw std::length_error("the state store holds at most " + std::to_string(mMaxKeys) + " states");
    }
    if ((mCount + 1) * 4 > mTable.size() * 3) {
        grow();
        slot = probe(k, h);
    }
    const uint32_t index = uint32_t(mCount++);
    if ((index & kBlockMask) == 0) {
        mBlocks.push_back(std::make_unique_for_overwrite<uint8_t[]>(mRecordSize << kBlockBits));
    }
    std::memcpy(record(index), k, mKeySize);
    std::memset(value(index), 0, mRecordSize - mKeySize);
    mTable[slot] = tag(h) | (index + 1);
    return index;
}

// Twice the slots, or just enough for the most keys allowed; the old table goes first, and the keys are
// placed again in index order, read straight through their blocks. The slots are random places in a large
// table, so each is fetched some keys ahead of its use.
void StateStore::grow() {
    const size_t slots = std::min(mTable.size() * 2, slotsFor(mMaxKeys));
    std::vector<uint32_t>().swap(mTable);  // freed now: `= {}` would keep the old buffer until the assign
    mTable.assign(slots, 0);
    constexpr uint32_t kAhead = 16;
    uint64_t ahead[kAhead];
    for (uint32_t index = 0; index < mCount + kAhead; ++index) {
        if (index >= kAhead) {
            const uint32_t placed = index - kAhead;
            const uint64_t h = ahead[placed % kAhead];
            size_t slot = home(h);
            while (mTable[slot]) slot = next(slot);
            mTable[slot] = tag(h) | (placed + 1);
        }
        if (index < mCount) {
            const uint64_t h = ahead[index % kAhead] = hash(key(index));
            __builtin_prefetch(&mTable[home(h)]);
        }
    }
}

}  // namespace stagetool
