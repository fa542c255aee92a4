#pragma once
// Makes an object the current one of its kind (T::SetCurrent) for as long as this lives, and puts the
// previous one back when it goes: no early return leaves a current object that is already destroyed.
namespace engine {

template <class T> class ScopedCurrent {
public:
    explicit ScopedCurrent(T* current) : mPrevious(T::Current()) { T::SetCurrent(current); }
    ~ScopedCurrent() { T::SetCurrent(mPrevious); }
    ScopedCurrent(const ScopedCurrent&) = delete;
    ScopedCurrent& operator=(const ScopedCurrent&) = delete;

private:
    T* mPrevious;
};

} // namespace engine
