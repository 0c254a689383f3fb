#pragma once
// Safe references to scene objects and components across frames. A destroyed object is freed at the
// end of the frame; a Weak to it then yields nullptr instead of a dangling pointer.
#include <memory>

namespace engine {

// Base of everything a Weak can point to. The token dies with the object.
class Trackable {
public:
    Trackable() : token_(std::make_shared<char>(0)) {}
    Trackable(const Trackable&) : token_(std::make_shared<char>(0)) {}
    Trackable& operator=(const Trackable&) { return *this; }
    virtual ~Trackable() = default;

private:
    template <class T> friend class Weak;
    std::shared_ptr<char> token_;
};

template <class T>
class Weak {
public:
    Weak() = default;
    Weak(T* target) { Reset(target); }
    Weak& operator=(T* target) {
        Reset(target);
        return *this;
    }

    T* Get() const { return token_.expired() ? nullptr : ptr_; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const T* other) const { return Get() == other; }

private:
    void Reset(T* target) {
        ptr_ = target;
        if (target) token_ = static_cast<const Trackable*>(target)->token_;
        else token_.reset();
    }
    T* ptr_ = nullptr;
    std::weak_ptr<char> token_;
};

} // namespace engine
