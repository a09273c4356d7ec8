// A display for the tests that open windows: a private Xvfb server when the Xvfb program is installed
// (so tests never pop windows on a desktop and run in CI alike), else the DISPLAY already set.
#pragma once

#include <string>

namespace qptest {

// Makes sure a display is usable, starting Xvfb once per process; answers why not ("" when it is).
std::string ensureDisplay();

}  // namespace qptest
