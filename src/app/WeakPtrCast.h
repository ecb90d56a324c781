#pragma once

#include <memory>

namespace velmora {

// Narrows a weak reference to a module interface. The result shares the source's ownership and
// stays a weak reference; it is empty when the source has expired or is of another type.
template <typename I, typename From>
std::weak_ptr<I> weak_ptr_cast(std::weak_ptr<From> const& source)
{
    return std::dynamic_pointer_cast<I>(source.lock());
}

} // namespace velmora
