// Paths the tests share: the fixture folder and a real TrueType font for text measurement.
#pragma once

#include <string>

namespace qptest {

inline std::string fixture(const std::string& name) { return std::string(QP_TEST_FIXTURES) + name; }

// A rounded Japanese TrueType font from Debian (fonts-motoya-l-maruberi); the packaged game font is built
// from it, so measurements in tests match the game.
inline const char* kTestFontPath = "/usr/share/fonts/truetype/motoya-l-maruberi/MTLmr3m.ttf";

}  // namespace qptest
