// quimbel-stage generate: searching for new stages.
#include "Commands.h"

namespace stagecli {

int runGenerate(const Words&) { return 2; }

}  // namespace stagecli
