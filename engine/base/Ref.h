// Reference counting for scene-graph objects. A new object starts with one reference owned by its
// creator; autorelease() hands that reference to the pool, which drops it at the end of the frame.
// Anything that keeps an object (a parent node, an action, a cache) retains it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace eng {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    void release();
    Ref* autorelease();
    unsigned getReferenceCount() const { return mReferenceCount; }

protected:
    Ref() = default;

private:
    unsigned mReferenceCount = 1;
};

// The pool of objects waiting for their creator's reference to be dropped. The director drains it
// once per frame; tests and tools drain it themselves.
class AutoreleasePool {
public:
    static AutoreleasePool& getInstance();
    void add(Ref* object);
    void clear();
    bool contains(const Ref* object) const;
    size_t size() const { return mObjects.size(); }

private:
    std::vector<Ref*> mObjects;
    bool mIsClearing = false;
};

// An owning handle: retains on copy, releases on destruction.
template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : mPtr(p) { if (mPtr) mPtr->retain(); }
    RefPtr(const RefPtr& o) : RefPtr(o.mPtr) {}
    RefPtr(RefPtr&& o) noexcept : mPtr(std::exchange(o.mPtr, nullptr)) {}
    ~RefPtr() { if (mPtr) mPtr->release(); }
    RefPtr& operator=(RefPtr o) noexcept { std::swap(mPtr, o.mPtr); return *this; }
    T* get() const { return mPtr; }
    T* operator->() const { return mPtr; }
    T& operator*() const { return *mPtr; }
    explicit operator bool() const { return mPtr != nullptr; }
    void reset() { *this = RefPtr(); }

private:
    T* mPtr = nullptr;
};

// Builds an object in two phases (construct, then init with the given arguments) and hands it out
// auto-released; a failed init yields nullptr, and an init that throws frees the object first.
template <typename T, typename... Args>
T* createAutoreleased(Args&&... args) {
    T* object = new T();
    bool ok = false;
    try {
        ok = object->init(std::forward<Args>(args)...);
    } catch (...) {
        delete object;
        throw;
    }
    if (ok) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

}  // namespace eng
