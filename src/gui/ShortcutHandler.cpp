/*
 * Builds a handler's binding from a config item, and turns that binding back into display text
 * through the ShortcutsConfigItem formatters.
 */
#include "ShortcutHandler.h"

namespace velmora::ecs::gui {

ShortcutHandler::ShortcutHandler(ShortcutsConfigItem const& item, int handlerId)
    : key(item.key),
      modifiers(item.modifiers),
      handlerId(handlerId),
      mouseButtons(static_cast<int>(item.mouse_buttons))
{
}

QString ShortcutHandler::getMouseButtons() const
{
    return ShortcutsConfigItem::mouseButtonsToString(mouseButtons);
}

QString ShortcutHandler::getKeySequence() const
{
    return ShortcutsConfigItem::toString(key, modifiers);
}

} // namespace velmora::ecs::gui
