// The ground's picture.
#include "puzzle/Ground.h"

#include "puzzle/FieldObjectPicture.h"

// Adds the nori picture once the base square has initialised, else fails.
bool Ground::init() {
    if (!Square::init()) return false;
    field_object::addPicture(this, "field_object_nori_01.png");
    return true;
}
