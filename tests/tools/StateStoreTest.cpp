// The solver's packed states and their set: a key must bring back its state exactly and tell every
// state apart, with the obstacles kept as a rank and, where there are too many for that, as a bitmap;
// the set must find every key, with the value stored beside it, through all its growth and refuse one
// key past its limit.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <stdexcept>
#include <string>

#include "stagelib/Generator.h"
#include "stagelib/Rules.h"
#include "stagelib/StateCodec.h"
#include "stagelib/StateStore.h"

namespace {

using namespace stagetool;

TEST(StateCodecTest, KeysBringBackTheirStatesAndTellStatesApart) {
    const struct {
        const char* what;
        int width, height;
        std::set<Kind> kinds;
        double density;
        bool bitmap;  // too many obstacles to rank
    } shapes[] = {
        {"every kind: obstacles ranked", 6, 7, {Kind::GROUND, Kind::ROCK, Kind::CRACK, Kind::JUMP, Kind::CRAP,
                                                Kind::ANIMAL}, 0.45, false},
        {"a full board of obstacles: one bit a cell", 8, 16, {Kind::CRAP, Kind::CRACK, Kind::ANIMAL}, 0.7, true},
    };
    std::mt19937 random(11);
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.what);
        RandomBoardShape board;
        board.width = shape.width;
        board.height = shape.height;
        board.kinds = shape.kinds;
        board.density = shape.density;
        board.maxAnimals = 4;
        for (int n = 0; n < 40; ++n) {
            const Board b(randomStage(random, board, n + 1));
            const StateCodec codec(b);
            if (shape.bitmap) {
                ASSERT_GE(codec.keySize(), size_t(b.cells) / 8);
            }
            std::map<std::string, State> byKey;
            State s = startState(b);
            for (int move = 0; move < 60; ++move) {
                std::string key(codec.keySize(), '\0');
                codec.encode(s, reinterpret_cast<uint8_t*>(key.data()));
                State back;
                codec.decode(reinterpret_cast<const uint8_t*>(key.data()), back);
                ASSERT_TRUE(back == s) << "board " << n << ", move " << move;
                const auto [it, added] = byKey.emplace(key, s);
                ASSERT_TRUE(added || it->second == s) << "two states share a key";
                playFlick(b, s, std::uniform_int_distribution<int>(0, 3)(random));
            }
        }
    }
}

TEST(StateStoreTest, FindsEveryKeyThroughItsGrowthUpToItsLimit) {
    // A small limit leaves many bits of each entry to the hash; the largest leaves few.
    for (const size_t limit : {size_t(20'000), StateStore::kMostKeys}) {
        SCOPED_TRACE(limit);
        const size_t keys = std::min<size_t>(limit, 20'000);
        StateStore store(5, 2, limit);
        auto keyOf = [](uint32_t n) {
            std::string k(5, '\0');
            for (int b = 0; b < 4; ++b) k[size_t(b)] = char((n * 2654435761u) >> (8 * b));
            k[4] = char(n & 1);
            return k;
        };
        auto bytes = [](const std::string& k) { return reinterpret_cast<const uint8_t*>(k.data()); };
        bool added = false;
        for (uint32_t n = 0; n < keys; ++n) {
            ASSERT_EQ(store.insert(bytes(keyOf(n)), added), n);
            ASSERT_TRUE(added);
            ASSERT_EQ(store.value(n)[0] | store.value(n)[1], 0) << "a new key's value is zero";
            store.value(n)[0] = uint8_t(n);
            store.value(n)[1] = uint8_t(n >> 8);
        }
        for (uint32_t n = 0; n < keys; ++n) {
            ASSERT_EQ(store.find(bytes(keyOf(n))), n);
            ASSERT_EQ(store.insert(bytes(keyOf(n)), added), n);
            ASSERT_FALSE(added);
            ASSERT_EQ(std::string(reinterpret_cast<const char*>(store.key(n)), 5), keyOf(n));
            ASSERT_EQ(store.value(n)[0] | store.value(n)[1] << 8, int(n & 0xFFFF));
        }
        EXPECT_EQ(store.find(bytes(keyOf(uint32_t(keys)))), StateStore::kNone);
        EXPECT_EQ(store.size(), keys);
        if (keys == limit) {
            EXPECT_THROW(store.insert(bytes(keyOf(uint32_t(keys))), added), std::length_error);
        }
    }
}

}  // namespace
