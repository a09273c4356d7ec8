// The packed state: the fields one after the other, least significant bit first.
#include "stagelib/StateCodec.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace stagetool {

namespace {

// The bits needed to tell `values` values apart.
int bitsFor(uint64_t values) {
    // A field of one value takes no bits at all, and 80 cells take 7, since the largest index, 79,
    // needs 7. The guard also keeps 0 from wrapping around in the subtraction.
    return values <= 1 ? 0 : int(std::bit_width(values - 1));
}

class BitWriter {
public:
    explicit BitWriter(uint8_t* out) : mOut(out) {}
    // value must fit in bits, as anything above would spill into the next field. At most 7 bits
    // wait between calls, so a piece of up to 32 more fits in the 64-bit buffer.
    void put(uint64_t value, int bits) {
        if (bits > 32) {
            put(value & 0xFFFFFFFFu, 32);
            put(value >> 32, bits - 32);
            return;
        }
        mPending |= value << mPendingBits;
        mPendingBits += bits;
        for (; mPendingBits >= 8; mPendingBits -= 8, mPending >>= 8) *mOut++ = uint8_t(mPending);
    }
    void flush() {
        if (mPendingBits) *mOut = uint8_t(mPending);
    }

private:
    uint8_t* mOut;
    uint64_t mPending = 0;
    int mPendingBits = 0;
};

class BitReader {
public:
    explicit BitReader(const uint8_t* in) : mIn(in) {}
    uint64_t get(int bits) {
        if (bits > 32) {
            const uint64_t low = get(32);
            return low | get(bits - 32) << 32;
        }
        for (; mHeldBits < bits; mHeldBits += 8) mHeld |= uint64_t(*mIn++) << mHeldBits;
        const uint64_t value = mHeld & ((uint64_t(1) << bits) - 1);
        mHeld >>= bits;
        mHeldBits -= bits;
        return value;
    }

private:
    const uint8_t* mIn;
    uint64_t mHeld = 0;
    int mHeldBits = 0;
};

}  // namespace

StateCodec::StateCodec(const Board& board)
    : mCells(board.cells),
      mCellBits(bitsFor(uint64_t(board.cells))),
      mCraps(board.crapStart.size()),
      mCracks(board.crackCells) {
    // Pascal's triangle up to the obstacles' number, saturating.
    mChoose.assign(size_t(mCells + 1) * (mCraps + 1), 0);
    for (int n = 0; n <= mCells; ++n) {
        mChoose[size_t(n) * (mCraps + 1)] = 1;
        for (size_t k = 1; k <= mCraps && k <= size_t(n); ++k) {
            const uint64_t a = choose(n - 1, k - 1), b = choose(n - 1, k);
            mChoose[size_t(n) * (mCraps + 1) + k] = a > UINT64_MAX - b ? UINT64_MAX : a + b;
        }
    }
    mRankCraps = choose(mCells, mCraps) != UINT64_MAX;
    if (mRankCraps) {
        mRankBits = bitsFor(choose(mCells, mCraps));
    } else {
        mChoose.clear();
    }
    // The sum must cover the fields encode writes. With 35 cells, 2 pushed obstacles, no cracks
    // and one walker with 2 directions it is 6 + 10 (595 sets) + 6 + 1 = 23 bits, so 3 bytes.
    size_t bits = size_t(mCellBits) + size_t(mRankCraps ? mRankBits : mCells) + mCracks.size();
    for (const std::vector<int>& list : board.walkerDirections) {
        mWalkerListBits.push_back(bitsFor(list.size()));
        bits += size_t(mCellBits + mWalkerListBits.back());
    }
    mKeySize = std::max<size_t>(1, (bits + 7) / 8);
}

void StateCodec::encode(const State& s, uint8_t* out) const {
    // A key whose fields need no bits still has one byte, which neither put nor flush would write.
    std::memset(out, 0, mKeySize);
    BitWriter bits(out);
    bits.put(uint64_t(s.piece), mCellBits);
    std::array<uint8_t, kMaxWalkers> walkerCell{};
    if (mRankCraps) {
        uint64_t rank = 0;
        size_t craps = 0;
        forEachTop(s, mCells, kCrap, [&](int i) {
            const uint8_t top = s.top[size_t(i)];
            if (top >= kWalker) {
                walkerCell[top - kWalker] = uint8_t(i);
            } else {
                // Each set of cells gets its own number by summing choose(cell, position), which
                // needs the cells in rising order. Cells 2 and 5 give choose(2, 1) + choose(5, 2)
                // = 2 + 10 = 12. The state must hold as many pushed obstacles as the board started
                // with, the table's row being no wider.
                rank += choose(i, ++craps);
            }
        });
        bits.put(rank, mRankBits);
    } else {
        for (int i = 0; i < mCells; ++i) {
            const uint8_t top = s.top[size_t(i)];
            if (top >= kWalker) walkerCell[top - kWalker] = uint8_t(i);
            bits.put(top == kCrap, 1);
        }
    }
    for (const int c : mCracks) bits.put(s.broken[size_t(c)] != 0, 1);
    for (size_t k = 0; k < mWalkerListBits.size(); ++k) {
        bits.put(walkerCell[k], mCellBits);
        bits.put(s.walkerIndex[k], mWalkerListBits[k]);
    }
    bits.flush();
}

void StateCodec::decode(const uint8_t* key, State& s) const {
    s = State();
    BitReader bits(key);
    s.piece = int(bits.get(mCellBits));
    if (mRankCraps) {
        // The cells from the last down: each the highest whose count of sets does not exceed the rest.
        uint64_t rank = bits.get(mRankBits);
        int cell = mCells;
        // Reverses encode's sum. Rank 12 with two obstacles: choose(6, 2) = 15 is too much,
        // choose(5, 2) = 10 fits, leaving 2, and choose(2, 1) = 2 gives cell 2. The search stops
        // at the latest at cell k - 1, where choose is 0.
        for (size_t k = mCraps; k > 0; --k) {
            do --cell;
            while (choose(cell, k) > rank);
            rank -= choose(cell, k);
            s.top[size_t(cell)] = kCrap;
        }
    } else {
        for (int i = 0; i < mCells; ++i) {
            if (bits.get(1)) s.top[size_t(i)] = kCrap;
        }
    }
    for (const int c : mCracks) s.broken[size_t(c)] = uint8_t(bits.get(1));
    // Cell first, then place in the list, as encode puts them.
    for (size_t k = 0; k < mWalkerListBits.size(); ++k) {
        s.top[size_t(bits.get(mCellBits))] = uint8_t(kWalker + k);
        s.walkerIndex[k] = uint8_t(bits.get(mWalkerListBits[k]));
    }
}

}  // namespace stagetool
