// Reference counting and the per-frame autorelease pool.
#include "engine/base/Ref.h"

#include <algorithm>
#include <cassert>

namespace eng {

Ref::~Ref() = default;

void Ref::retain() { ++mReferenceCount; }

void Ref::release() {
    assert(mReferenceCount > 0);
    if (--mReferenceCount == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance().add(this);
    return this;
}

AutoreleasePool& AutoreleasePool::getInstance() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::add(Ref* object) { mObjects.push_back(object); }

void AutoreleasePool::clear() {
    // Objects released here may autorelease others in their destructors; those wait for the next drain.
    std::vector<Ref*> objects;
    objects.swap(mObjects);
    mIsClearing = true;
    for (Ref* object : objects) object->release();
    mIsClearing = false;
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(mObjects.begin(), mObjects.end(), object) != mObjects.end();
}

}  // namespace eng
