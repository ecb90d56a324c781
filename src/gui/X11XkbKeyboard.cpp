#include "X11XkbKeyboard.h"

#include "core/Log.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace velmora::ecs::gui {

X11XkbKeyboard::X11XkbKeyboard(std::string const& displayName)
{
    int major = XkbMajorVersion;
    int minor = XkbMinorVersion;
    int reason = XkbOD_Success;
    m_display = XkbOpenDisplay(displayName.empty() ? nullptr : displayName.c_str(), nullptr, nullptr, &major, &minor,
                               &reason);
    if (!m_display) {
        if (reason != XkbOD_ConnectionRefused)
            ECS_LOG(velmora::logger::ERROR) << "XKB extension unavailable on the display, reason" << reason;
        return;
    }
    // Losing the server must not end the host: Xlib's default would exit the process.
    XSetIOErrorExitHandler(m_display, &X11XkbKeyboard::connectionLost, this);
}

X11XkbKeyboard::~X11XkbKeyboard()
{
    if (m_display && !m_lost)
        XCloseDisplay(m_display);
    // A lost connection is left as it is: closing it would talk to a server that is gone.
}

void X11XkbKeyboard::connectionLost(_XDisplay*, void* self)
{
    static_cast<X11XkbKeyboard*>(self)->m_lost = true;
    ECS_LOG(velmora::logger::ERROR) << "Connection to the X server lost; the keyboard layouts are no longer read";
}

bool X11XkbKeyboard::isConnected() const
{
    return m_display && !m_lost;
}

std::optional<unsigned> X11XkbKeyboard::currentGroup()
{
    if (!isConnected())
        return std::nullopt;
    XkbStateRec state{};
    if (XkbGetState(m_display, XkbUseCoreKbd, &state) != Success || m_lost)
        return std::nullopt;
    return static_cast<unsigned>(state.group);
}

std::string X11XkbKeyboard::atomName(unsigned long atom)
{
    // None is no atom: asking the server for its name would be a protocol error.
    if (atom == None || m_lost)
        return {};
    char* name = XGetAtomName(m_display, atom);
    if (!name)
        return {};
    std::string result(name);
    XFree(name);
    return result;
}

std::optional<x11::XkbKeyboardDescription> X11XkbKeyboard::description()
{
    if (!isConnected())
        return std::nullopt;
    XkbDescPtr keyboard = XkbAllocKeyboard();
    if (!keyboard)
        return std::nullopt;
    keyboard->dpy = m_display;
    keyboard->device_spec = XkbUseCoreKbd;
    x11::XkbKeyboardDescription result;
    if (XkbGetControls(m_display, XkbAllControlsMask, keyboard) == Success && keyboard->ctrls && !m_lost) {
        result.hasControls = true;
        result.groupCount = keyboard->ctrls->num_groups;
    }
    bool const named = !m_lost && XkbGetNames(m_display, XkbSymbolsNameMask | XkbGroupNamesMask, keyboard) == Success &&
                       keyboard->names && !m_lost;
    if (named) {
        for (int i = 0; i < XkbNumKbdGroups; ++i)
            result.groupNames.push_back(atomName(keyboard->names->groups[i]));
        result.symbolsName = atomName(keyboard->names->symbols);
    }
    XkbFreeKeyboard(keyboard, 0, True);
    if (!result.hasControls && !named)
        return std::nullopt;
    return result;
}

bool X11XkbKeyboard::lockGroup(unsigned group)
{
    if (!isConnected())
        return false;
    if (!XkbLockGroup(m_display, XkbUseCoreKbd, group))
        return false;
    XFlush(m_display);
    return !m_lost;
}

} // namespace velmora::ecs::gui

// Xlib's macros end here: the test build compiles this file in one unit with others (unity build),
// whose Qt names (QEvent::KeyPress, QCborSimpleType::False, …) they would replace.
#undef Above
#undef Always
#undef Below
#undef Bool
#undef CursorShape
#undef DestroyAll
#undef Expose
#undef False
#undef FocusIn
#undef FocusOut
#undef FontChange
#undef GrayScale
#undef KeyPress
#undef KeyRelease
#undef None
#undef Status
#undef Success
#undef True
#undef Unsorted
