#pragma once
// The objects of one class on a page, as the tests look for them.

#include "model/Page.h"

#include <vector>

// The objects of class T (or a class derived from it) on page, in the page's order.
template <class T>
std::vector<T*> AllOf(const TPage& page)
{
    std::vector<T*> found;
    for (TShapeObj* obj : page.Objects())
        if (auto* t = dynamic_cast<T*>(obj))
            found.push_back(t);
    return found;
}
