// Weak references to objects and components: a destroyed target (or one of an unloaded scene)
// tests as absent instead of dangling.
#pragma once
#include <memory>

namespace engine {

/// Liveness token held by every GameObject and Component; references keep a weak copy.
using AliveToken = std::shared_ptr<const int>;

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p), token_(p ? p->aliveToken() : nullptr) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& o) : ptr_(o.get()), token_(o.get() ? o.get()->aliveToken() : nullptr) {}

    /// The target, or nullptr when it was never set or has been destroyed.
    T* get() const { return token_.expired() ? nullptr : ptr_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { ptr_ = nullptr; token_.reset(); }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<const int> token_;
};

} // namespace engine
