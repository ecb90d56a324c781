#pragma once
// The record of one shortcut binding, the bindings file and shortcut sets ("shortcuts.json",
// "*.kbd": {"items": [...]}), the texts in which a binding is shown and the built-in defaults.

#include <nlohmann/json.hpp>

#include <QString>

#include <istream>
#include <list>
#include <ostream>
#include <string>

namespace velmora::ecs::gui {

struct ShortcutsConfigItem {
    std::int32_t key = 0;            // Qt::Key, 0 for no key
    std::uint32_t modifiers = 0;     // Qt::KeyboardModifiers bits
    std::int32_t handler_id = 0;     // action id
    std::uint32_t mouse_buttons = 0; // Qt::MouseButton, 0 for no button

    // "Ctrl+Shift+A", "+", "Win L"; empty for key 0 without modifiers.
    static QString toString(int key, unsigned int modifiers);
    // "Middle Button", "Button #64"; empty for 0.
    static QString mouseButtonsToString(int buttons);
};

using ShortcutsConfig = std::list<ShortcutsConfigItem>;

// The 33 built-in bindings, in their fixed order.
ShortcutsConfig const& defaultShortcutsConfig();

void to_json(nlohmann::json& json, ShortcutsConfigItem const& item);
// Throws nlohmann::json::exception for a missing member or a value that is not a number.
void from_json(nlohmann::json const& json, ShortcutsConfigItem& item);

// The document written for a configuration: {"items": [...]}.
nlohmann::json toDocument(ShortcutsConfig const& config);

// The commands a binding can name; a set holds at most one binding for each.
std::size_t shortcutCommandCount();

// Why a bindings document was refused.
enum class ShortcutsRefusal { None, Damaged, TooManyBindings };

// Reads the first JSON value of the stream as a bindings document. On failure returns false
// with the reason in `error` (empty for a null document or an empty object or array) and, when
// given, in `refusal`, and leaves `config` untouched: a file is taken whole or not at all. A
// document with more items than there are commands is refused before any item is read.
bool readShortcutsConfig(std::istream& stream, ShortcutsConfig& config, std::string& error,
                         ShortcutsRefusal* refusal = nullptr);

} // namespace velmora::ecs::gui

namespace velmora::ecs::serialize {

// Writes the value's document with an indent of 4 and a final newline. False with nothing
// written for a null or empty document; false with the exception's text in `error` when
// building or writing throws.
template <typename T>
bool to_json(T const& value, std::ostream& stream, std::string& error)
{
    try {
        nlohmann::json const document = toDocument(value);
        if (document.is_null() || ((document.is_object() || document.is_array()) && document.empty()))
            return false;
        stream << document.dump(4) << '\n';
        stream.flush();
        return !stream.bad();
    } catch (std::exception const& exception) {
        error = exception.what();
        return false;
    }
}

} // namespace velmora::ecs::serialize
