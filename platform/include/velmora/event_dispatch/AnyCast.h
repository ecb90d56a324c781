#pragma once
// Copies a payload out of a std::any without throwing.

#include <any>
#include <typeinfo>
#include <utility>

namespace velmora::event_dispatch {

// True when the payload holds exactly a T (no conversion, no base class); the target is then
// replaced by a copy of it. False otherwise, with the target untouched. Type identity is the
// standard one of std::any, which compares type names, so a payload built in another module of
// the process matches. The copy is complete before the target is assigned, so a failing copy
// (an allocation failure) leaves the target as it was.
template <typename T>
bool can_any_cast(std::any const& payload, T& target) noexcept
{
    try {
        if (!payload.has_value() || payload.type() != typeid(T))
            return false;
        T const* held = std::any_cast<T>(&payload);
        if (!held)
            return false;
        T copy(*held);
        target = std::move(copy);
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace velmora::event_dispatch
