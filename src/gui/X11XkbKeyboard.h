#pragma once
// The X server's keyboard over Xlib's XKB extension: one display connection of its own, opened once
// and kept for the object's life (the on-screen keyboard polls it every 200 ms on the GUI thread).
// Every call is one short XKB request; nothing waits for events.

#include <velmora/x11/IXkbKeyboard.h>

#include <string>

struct _XDisplay;

namespace velmora::ecs::gui {

class X11XkbKeyboard : public x11::IXkbKeyboard {
public:
    // Opens the display named by `displayName`, or by $DISPLAY when it is empty. Without a display
    // or without the XKB extension the object stays unconnected and every call answers empty.
    explicit X11XkbKeyboard(std::string const& displayName = {});
    ~X11XkbKeyboard() override;
    X11XkbKeyboard(X11XkbKeyboard const&) = delete;
    X11XkbKeyboard& operator=(X11XkbKeyboard const&) = delete;

    bool isConnected() const override;
    std::optional<unsigned> currentGroup() override;
    std::optional<x11::XkbKeyboardDescription> description() override;
    bool lockGroup(unsigned group) override;

private:
    static void connectionLost(_XDisplay* display, void* self);
    std::string atomName(unsigned long atom);

    _XDisplay* m_display = nullptr;
    // Set when the server went away: the connection is unusable and must not be touched again.
    bool m_lost = false;
};

} // namespace velmora::ecs::gui
