// Where the running program's file lives, so that a program can find the files installed beside it
// without carrying any path from the machine it was built on.
#pragma once

#include <string>

namespace eng {

// The folder holding the running executable (links resolved), ending with a separator; "" when the
// system cannot tell.
std::string executableFolder();

}  // namespace eng
