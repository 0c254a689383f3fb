#pragma once
// A bounded single-producer, single-consumer queue without locks. One thread pushes, one other
// thread pops; neither ever waits or allocates after construction, which is what the audio
// callback needs from anything it touches.
#include <atomic>
#include <cassert>
#include <cstddef>
#include <vector>

namespace engine {

template <class T>
class SpscRing {
public:
    // The capacity is rounded up to a power of two.
    explicit SpscRing(size_t capacity) {
        size_t c = 1;
        while (c < capacity) c <<= 1;
        items_.resize(c);
        mask_ = c - 1;
    }
    SpscRing(const SpscRing&) = delete;
    SpscRing& operator=(const SpscRing&) = delete;

    size_t Capacity() const { return items_.size(); }

    // Producer: false when full (nothing is written).
    bool Push(const T& item) {
        const size_t head = head_.load(std::memory_order_relaxed);
        if (head - tail_.load(std::memory_order_acquire) >= items_.size()) return false;
        items_[head & mask_] = item;
        head_.store(head + 1, std::memory_order_release);
        return true;
    }
    // Consumer: false when empty.
    bool Pop(T& out) {
        const size_t tail = tail_.load(std::memory_order_relaxed);
        if (tail == head_.load(std::memory_order_acquire)) return false;
        out = items_[tail & mask_];
        tail_.store(tail + 1, std::memory_order_release);
        return true;
    }

    // Bulk forms for sample data. Push writes as many as fit and returns how many.
    size_t PushMany(const T* items, size_t count) {
        const size_t head = head_.load(std::memory_order_relaxed);
        const size_t space = items_.size() - (head - tail_.load(std::memory_order_acquire));
        const size_t n = count < space ? count : space;
        for (size_t i = 0; i < n; ++i) items_[(head + i) & mask_] = items[i];
        head_.store(head + n, std::memory_order_release);
        return n;
    }
    size_t PopMany(T* out, size_t count) {
        const size_t tail = tail_.load(std::memory_order_relaxed);
        const size_t avail = head_.load(std::memory_order_acquire) - tail;
        const size_t n = count < avail ? count : avail;
        for (size_t i = 0; i < n; ++i) out[i] = items_[(tail + i) & mask_];
        tail_.store(tail + n, std::memory_order_release);
        return n;
    }
    // Either side may ask; the answer can only be stale in the safe direction for the asker.
    size_t Size() const { return head_.load(std::memory_order_acquire) - tail_.load(std::memory_order_acquire); }
    size_t Space() const { return items_.size() - Size(); }
    // Only when neither side is running (a stream being rewound before it is handed over).
    void Clear() { tail_.store(head_.load(std::memory_order_relaxed), std::memory_order_relaxed); }

private:
    std::vector<T> items_;
    size_t mask_ = 0;
    alignas(64) std::atomic<size_t> head_{0};
    alignas(64) std::atomic<size_t> tail_{0};
};

} // namespace engine
