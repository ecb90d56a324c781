#pragma once
// Stand-in for the X server's keyboard: a symbols name with its layout groups, a current group that
// lockGroup switches, and a switch to act as if no display were there.

#include <velmora/x11/IXkbKeyboard.h>

#include <string>

namespace sim {

class SimXkbKeyboard : public velmora::x11::IXkbKeyboard {
public:
    // symbolsName as the X server reports it, for example "pc+us+ru:2+inet(evdev)"; groupCount the
    // number of layout groups it holds.
    SimXkbKeyboard(std::string symbolsName, unsigned groupCount);

    bool isConnected() const override { return m_connected; }
    std::optional<unsigned> currentGroup() override;
    std::optional<velmora::x11::XkbKeyboardDescription> description() override;
    bool lockGroup(unsigned group) override;

    // Inspection and control for tests.
    void setConnected(bool connected) { m_connected = connected; }
    void setCurrentGroup(unsigned group) { m_group = group; }
    unsigned lockedGroup() const { return m_group; }
    int lockRequests() const { return m_lockRequests; }

private:
    std::string m_symbolsName;
    unsigned m_groupCount;
    unsigned m_group = 0;
    bool m_connected = true;
    int m_lockRequests = 0;
};

} // namespace sim
