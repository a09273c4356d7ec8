// Storage of the puzzle's process-wide state.
#include "puzzle/GameData.h"

bool GameData::isSimulate = false;
