#pragma once
// Base of every engine object that others may refer to. A Handle<T> refers to an object without owning it
// and reads as null once the object is gone, so a callback or a field never dangles.
#include <memory>

namespace engine {

class Object;

struct LifeToken {
    Object* object;
};

class Object {
public:
    Object() : mToken(std::make_shared<LifeToken>(LifeToken{this})) {}
    virtual ~Object() { mToken->object = nullptr; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<LifeToken>& Token() const { return mToken; }

private:
    std::shared_ptr<LifeToken> mToken;
};

template <class T> class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* object) : mToken(object ? static_cast<const Object*>(object)->Token() : nullptr) {}

    T* Get() const { return mToken && mToken->object ? static_cast<T*>(mToken->object) : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Handle& other) const { return Get() == other.Get(); }
    // True when the handle was set to an object that no longer exists.
    bool Expired() const { return mToken && !mToken->object; }
    void Reset() { mToken.reset(); }

private:
    std::shared_ptr<LifeToken> mToken;
};

} // namespace engine
