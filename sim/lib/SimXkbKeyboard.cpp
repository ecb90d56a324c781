/*
 * Fakes an X keyboard for tests. While setConnected holds it false, queries return nothing and
 * lockGroup refuses. Otherwise it reports its fixed symbols name and group count and keeps the
 * locked group.
 */
#include "SimXkbKeyboard.h"

#include <utility>

namespace sim {

SimXkbKeyboard::SimXkbKeyboard(std::string symbolsName, unsigned groupCount)
    : m_symbolsName(std::move(symbolsName))
    , m_groupCount(groupCount)
{
}

std::optional<unsigned> SimXkbKeyboard::currentGroup()
{
    if (!m_connected)
        return std::nullopt;
    return m_group;
}

std::optional<velmora::x11::XkbKeyboardDescription> SimXkbKeyboard::description()
{
    if (!m_connected)
        return std::nullopt;
    velmora::x11::XkbKeyboardDescription description;
    description.hasControls = true;
    description.groupCount = m_groupCount;
    description.symbolsName = m_symbolsName;
    return description;
}

bool SimXkbKeyboard::lockGroup(unsigned group)
{
    if (!m_connected)
        return false;
    // Counts only calls made while connected.
    ++m_lockRequests;
    // The server keeps the group within its groups, as XKB wraps an out-of-range group.
    m_group = m_groupCount ? group % m_groupCount : 0;
    return true;
}

} // namespace sim
