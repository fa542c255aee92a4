#pragma once
// A list of listeners. Adding returns an id that removes that one listener; a listener added twice is
// called twice. Listeners added or removed while the event runs take effect on the next invocation.
#include <functional>
#include <utility>
#include <vector>

namespace engine {

using ListenerId = int;

template <class... Args> class Event {
public:
    using Listener = std::function<void(Args...)>;

    ListenerId Add(Listener listener) {
        const ListenerId id = mNextId++;
        mListeners.emplace_back(id, std::move(listener));
        return id;
    }
    bool Remove(ListenerId id) {
        for (auto it = mListeners.begin(); it != mListeners.end(); ++it)
            if (it->first == id) {
                mListeners.erase(it);
                return true;
            }
        return false;
    }
    void RemoveAll() { mListeners.clear(); }
    size_t Count() const { return mListeners.size(); }
    void Invoke(Args... args) const {
        const auto copy = mListeners;
        for (const auto& [id, listener] : copy)
            if (listener)
                listener(args...);
    }

private:
    std::vector<std::pair<ListenerId, Listener>> mListeners;
    ListenerId mNextId = 1;
};

} // namespace engine
