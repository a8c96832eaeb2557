#pragma once
// A weak handle to a page object: answers null once the object is destroyed
// (deleted from the page, or the page emptied for a reload), never a dangling pointer.

#include <memory>

class TShapeObj;

// The token an object holds for its whole life; handles watch it.
using TLifeToken = std::shared_ptr<const int>;

template <class T>
class TShapeRef {
public:
    TShapeRef() = default;
    TShapeRef(std::nullptr_t) {}
    TShapeRef(T* obj) { Reset(obj); }

    void Reset(T* obj = nullptr)
    {
        FObj = obj;
        FToken = obj ? std::weak_ptr<const int>(obj->LifeToken()) : std::weak_ptr<const int>();
    }
    T* Get() const { return FObj && !FToken.expired() ? FObj : nullptr; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const TShapeRef& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }

private:
    T* FObj = nullptr;
    std::weak_ptr<const int> FToken;
};
