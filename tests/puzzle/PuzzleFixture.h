// A headless engine with a stand-in field-object sheet (every frame the board's pictures name), and
// boards built from text pictures on it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BoardText.h"
#include "engine/headless/Harness.h"
#include "puzzle/Field.h"

namespace puzzletest {

// Every frame name of the field-object sheet.
std::vector<std::string> fieldObjectFrameNames();

class PuzzleTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the board of a picture (setting the board geometry for its size). Cracks drawn X are broken
    // silently, and the sound history is cleared, so each test sees only the sounds it causes.
    std::unique_ptr<Field> makeField(const BoardText& text);
    std::unique_ptr<Field> makeField(const std::vector<std::string>& rows) {
        return makeField(parseBoard(rows));
    }

    // Sound files played since the board was built.
    const std::vector<std::string>& sounds() const;
    // Frame names of the visible sprites below a node, depth first.
    static std::vector<std::string> visibleFrames(const eng::Node* node);

    std::unique_ptr<eng::Harness> mHarness;
    std::string mDir;
};

}  // namespace puzzletest
