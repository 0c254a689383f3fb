#pragma once
// Multicast events with typed arguments.
//
// Listeners run synchronously, in the order they were added. During a call it is safe to add or
// remove listeners, including the running one: a listener added during a call first runs on the next
// call; a listener removed during a call is not run if it has not run yet. Copying an event copies no
// listeners (a cloned enemy starts with an empty OnDeath), so templates wire listeners per clone.
#include <cassert>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// Names one listener of one event, for removing it later.
class ListenerHandle {
public:
    ListenerHandle() = default;
    bool Valid() const { return value_ != 0; }
    bool operator==(const ListenerHandle&) const = default;

private:
    template <class...> friend class Event;
    explicit ListenerHandle(std::uint64_t v) : value_(v) {}
    std::uint64_t value_ = 0;
};

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }
    Event(Event&&) = delete;
    Event& operator=(Event&&) = delete;
    ~Event() { assert(depth_ == 0 && "an event was destroyed while it was being raised; destroy its owner at the end of the frame instead"); }

    ListenerHandle Add(Listener fn) {
        assert(fn && "Event::Add needs a callable listener");
        listeners_.push_back({++lastId_, std::move(fn), true});
        return ListenerHandle(lastId_);
    }

    // Removes the listener; unknown or already removed handles are ignored.
    void Remove(ListenerHandle& handle) {
        for (auto& l : listeners_) {
            if (l.id == handle.value_ && l.alive) {
                l.alive = false;
                dirty_ = true;
            }
        }
        handle = ListenerHandle();
        Compact();
    }

    void RemoveAll() {
        for (auto& l : listeners_) l.alive = false;
        dirty_ = true;
        Compact();
    }

    void Invoke(Args... args) {
        ++depth_;
        const size_t count = listeners_.size();
        for (size_t i = 0; i < count; ++i) {
            if (!listeners_[i].alive) continue;
            // Copy: the listener may add to the vector and move its storage.
            Listener fn = listeners_[i].fn;
            fn(args...);
        }
        --depth_;
        Compact();
    }

    size_t ListenerCount() const {
        size_t n = 0;
        for (auto& l : listeners_) n += l.alive ? 1 : 0;
        return n;
    }

private:
    struct Entry {
        std::uint64_t id;
        Listener fn;
        bool alive;
    };

    void Compact() {
        if (depth_ > 0 || !dirty_) return;
        std::erase_if(listeners_, [](const Entry& e) { return !e.alive; });
        dirty_ = false;
    }

    std::vector<Entry> listeners_;
    std::uint64_t lastId_ = 0;
    int depth_ = 0;
    bool dirty_ = false;
};

} // namespace engine
