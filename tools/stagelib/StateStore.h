// A set of fixed-size byte keys (the solver's packed states), each known by its index, the order it was
// added in, and each with a few bytes of value beside it (the solver's distance), so that finding a key
// brings its value into the cache with it. The records (key, then value) lie side by side in blocks of a
// fixed number, so the set grows without copying them and without holding room for more than one block
// ahead. An open-addressing table of 32-bit entries finds them. An entry holds the index and, in the bits
// the index does not need, a few bits of the key's hash, so that a probe compares keys (a cache miss on a
// large set) almost only for the key it looks for. The table stays at most three quarters full and never
// grows beyond what the most keys allowed need.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace stagetool {

class StateStore {
public:
    static constexpr uint32_t kNone = UINT32_MAX;
    static constexpr size_t kMostKeys = size_t(3) << 29;  // keeps the table's slots well within 32 bits

    // Holds up to `maxKeys` keys (at least one, at most kMostKeys), each with `valueSize` bytes of value.
    StateStore(size_t keySize, size_t valueSize, size_t maxKeys);
    size_t size() const { return mCount; }
    const uint8_t* key(uint32_t index) const { return record(index); }
    // The key's value bytes, zero when the key was added.
    uint8_t* value(uint32_t index) { return record(index) + mKeySize; }
    const uint8_t* value(uint32_t index) const { return record(index) + mKeySize; }
    // The index of the key, or kNone.
    uint32_t find(const uint8_t* key) const;
    // The key's hash, for the calls that take it, when a key is both prefetched and inserted.
    uint64_t hash(const uint8_t* key) const;
    // Starts fetching the first slot of the key with hash `h` into the cache, for an insert soon after.
    void prefetch(uint64_t h) const { __builtin_prefetch(&mTable[home(h)]); }
    // The index of the key, adding it when new (`added` tells which). Throws std::length_error when a
    // new key would be one more than `maxKeys`.
    uint32_t insert(const uint8_t* key, bool& added) { return insert(key, hash(key), added); }
    uint32_t insert(const uint8_t* key, uint64_t h, bool& added);
    // Bytes held, for the memory report.
    size_t bytes() const {
        return mBlocks.size() * (mRecordSize << kBlockBits) + mTable.capacity() * sizeof(uint32_t);
    }

private:
    static constexpr int kBlockBits = 13;
    static constexpr uint32_t kBlockMask = (uint32_t(1) << kBlockBits) - 1;

    uint8_t* record(uint32_t index) const {
        return mBlocks[index >> kBlockBits].get() + size_t(index & kBlockMask) * mRecordSize;
    }
    bool sameKey(const uint8_t* a, const uint8_t* b) const;
    // The slot a probe starts at: the hash's high half scaled to the table.
    size_t home(uint64_t h) const { return size_t(((h >> 32) * mTable.size()) >> 32); }
    size_t next(size_t slot) const { return slot + 1 == mTable.size() ? 0 : slot + 1; }
    uint32_t tag(uint64_t h) const { return uint32_t(h) & ~mIndexMask; }
    // The slot holding the key, or the empty slot where it belongs.
    size_t probe(const uint8_t* key, uint64_t h) const;
    void grow();

    size_t mKeySize;
    size_t mRecordSize;
    size_t mMaxKeys;
    uint32_t mIndexMask;  // the entry's bits for index + 1; the others hold the tag
    size_t mCount = 0;
    std::vector<std::unique_ptr<uint8_t[]>> mBlocks;
    std::vector<uint32_t> mTable;  // 0 for an empty slot
};

}  // namespace stagetool
