#pragma once
// The X server's keyboard as the on-screen keyboard uses it: its layout groups, the current group and
// switching the group (the XKB extension). One object is one connection, kept open by its owner.

#include <optional>
#include <string>
#include <vector>

namespace velmora::x11 {

struct XkbKeyboardDescription {
    bool hasControls = false;            // the keyboard controls were fetched
    unsigned groupCount = 0;             // number of groups of the controls
    std::vector<std::string> groupNames; // group names, at most four
    std::string symbolsName;             // for example "pc+us+ru:2+inet(evdev)+group(alt_shift_toggle)"
};

class IXkbKeyboard {
public:
    virtual ~IXkbKeyboard() = default;

    // Whether the display connection is open.
    virtual bool isConnected() const = 0;
    // The core keyboard's current group; empty without a connection.
    virtual std::optional<unsigned> currentGroup() = 0;
    // The keyboard description; empty when it cannot be read.
    virtual std::optional<XkbKeyboardDescription> description() = 0;
    // Locks the core keyboard to a group and flushes the request; false when the server refused it.
    virtual bool lockGroup(unsigned group) = 0;
};

} // namespace velmora::x11
