#pragma once
#include <memory>
#include <string>
#include <type_traits>

namespace eng {

// Base of everything that lives in the scene and can be referenced weakly.
class Object : public std::enable_shared_from_this<Object> {
public:
    virtual ~Object() = default;
    bool IsDestroyScheduled() const { return destroyScheduled_; }

protected:
    friend class Scene;
    bool destroyScheduled_ = false;
};

// A weak handle to a scene object or component. Reads as empty once the target
// has been destroyed (destruction happens at the end of a frame, so a raw
// pointer taken from a handle stays valid until then).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* raw) {
        if (raw) ptr_ = std::static_pointer_cast<T>(static_cast<Object*>(raw)->shared_from_this());
    }
    Ref(const std::shared_ptr<T>& p) : ptr_(p) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : ptr_(other.Weak()) {}

    T* Get() const { return ptr_.lock().get(); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return !ptr_.expired(); }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* o) const { return Get() == o; }
    void Reset() { ptr_.reset(); }
    const std::weak_ptr<T>& Weak() const { return ptr_; }

private:
    std::weak_ptr<T> ptr_;
};

// Casts a handle down to a derived type; empty when the target is not a U.
template <class U, class T>
Ref<U> RefCast(const Ref<T>& r) {
    return Ref<U>(dynamic_cast<U*>(r.Get()));
}

}  // namespace eng
