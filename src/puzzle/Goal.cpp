// The goal's picture.
#include "puzzle/Goal.h"

#include "puzzle/FieldObjectPicture.h"

// Adds the goal's picture once the base square has initialised, else fails.
bool Goal::init() {
    if (!Square::init()) return false;
    field_object::addPicture(this, "field_object_goal_01.png");
    return true;
}
