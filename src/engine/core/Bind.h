#pragma once
// Binds a callback to an object's method so that it does nothing once the object is gone: callbacks
// outlive the components that queued them (delayed actions, tweens, sound completions).
#include <functional>

#include "engine/core/Object.h"

namespace engine {

template <class T, class... Args> std::function<void(Args...)> Bind(T* object, void (T::*method)(Args...)) {
    Handle<T> handle(object);
    return [handle, method](Args... args) {
        if (T* self = handle.Get())
            (self->*method)(args...);
    };
}

template <class T, class F> auto Guard(T* object, F f) {
    Handle<T> handle(object);
    return [handle, f](auto&&... args) {
        if (handle.Get())
            f(std::forward<decltype(args)>(args)...);
    };
}

} // namespace engine
