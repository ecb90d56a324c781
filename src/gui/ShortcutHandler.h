#pragma once
// One action that a shortcut can trigger, with its binding. The shortcut manager reads and
// writes the binding members and the changed mark directly. GUI thread only.

#include "ShortcutsConfig.h"

#include <QString>

namespace velmora::ecs::gui {

class ShortcutHandler {
public:
    ShortcutHandler(ShortcutsConfigItem const& item, int handlerId);
    virtual ~ShortcutHandler() = default;

    virtual QString getMouseButtons() const;
    virtual QString getKeySequence() const;
    virtual QString getDescription() const = 0;
    // True keeps the action out of the settings table; its binding still runs it.
    virtual bool isHide() const { return false; }
    virtual void doRequest() const = 0;

    int key = 0;
    unsigned int modifiers = 0;
    int handlerId = 0;
    int mouseButtons = 0;
    bool changed = false;
};

// Base of the action classes: fixes the action id, whatever id chose the class.
template <int Id>
class ShortcutAction : public ShortcutHandler {
public:
    static constexpr int kId = Id;
    explicit ShortcutAction(ShortcutsConfigItem const& item) : ShortcutHandler(item, Id) {}
};

} // namespace velmora::ecs::gui
