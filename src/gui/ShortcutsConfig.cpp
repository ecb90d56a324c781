/*
 * Converts binding records to and from JSON and reads a whole bindings document with type and
 * count checks. It also turns key and mouse-button values into display text and holds the built-in
 * defaults. readShortcutsConfig parses into a local list and hands it to the caller only after
 * every item has converted. Its item limit is the length of the default list.
 */
#include "ShortcutsConfig.h"

#include <QObject>
#include <QKeySequence>
#include <QMap>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace velmora::ecs::gui {

namespace {

// Keys that Qt's portable text does not name.
QMap<int, QString> const& specialKeyNames()
{
    // Consulted before QKeySequence, so these two keys are spelled out here and are never passed
    // to it.
    static QMap<int, QString> const names{{Qt::Key_Super_L, QStringLiteral("Win L")},
                                          {Qt::Key_Super_R, QStringLiteral("Win R")}};
    return names;
}

// Joins parts with '+': the first part goes in bare and each later one follows a separator. For
// example, "Ctrl" then "Win L" gives "Ctrl+Win L".
void appendPart(QString& text, QString const& part)
{
    if (!text.isEmpty())
        text += QLatin1Char('+');
    text += part;
}

// A member as a 32-bit number: booleans count as 0 or 1, fractions are cut off. A number out
// of the field's range is refused rather than wrapped into another key or button.
template <typename T>
T readNumber(nlohmann::json const& json, char const* name)
{
    nlohmann::json const& value = json.at(name);
    // Floats are cut toward zero before the range test, so 3.9 reads as 3 and -2.7 as -2. A value
    // of 5e9 is refused for either 32-bit type.
    if (value.is_number_float()) {
        double const number = std::trunc(value.get<double>());
        if (!(number >= static_cast<double>(std::numeric_limits<T>::min())
              && number <= static_cast<double>(std::numeric_limits<T>::max())))
            throw std::out_of_range(std::string("value out of range: ") + name);
        return static_cast<T>(number);
    }
    if (value.is_number_integer()) {
        // For an unsigned JSON value only the uint64 comparison decides, and the int64 copy is
        // cast only after that test passes. Signed values are tested against both ends; for
        // example, -1 for modifiers lies below the unsigned minimum 0 and throws.
        auto const number = value.get<std::int64_t>();
        if (value.is_number_unsigned() ? value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<T>::max())
                                       : (number < static_cast<std::int64_t>(std::numeric_limits<T>::min())
                                          || number > static_cast<std::int64_t>(std::numeric_limits<T>::max())))
            throw std::out_of_range(std::string("value out of range: ") + name);
        return static_cast<T>(number);
    }
    return value.get<T>(); // booleans; anything else throws "type must be number, but is ..."
}

} // namespace

QString ShortcutsConfigItem::toString(int key, unsigned int modifiers)
{
    auto const special = specialKeyNames().constFind(key);
    if (special == specialKeyNames().constEnd())
        return QKeySequence(static_cast<int>(static_cast<unsigned int>(key) | modifiers))
            .toString(QKeySequence::PortableText);
    QString text;
    // Modifiers are written in the fixed order Meta, Ctrl, Alt, Shift. For example, Key_Super_L
    // with Shift and Ctrl gives "Ctrl+Shift+Win L".
    if (modifiers & Qt::MetaModifier)
        appendPart(text, QStringLiteral("Meta"));
    if (modifiers & Qt::ControlModifier)
        appendPart(text, QStringLiteral("Ctrl"));
    if (modifiers & Qt::AltModifier)
        appendPart(text, QStringLiteral("Alt"));
    if (modifiers & Qt::ShiftModifier)
        appendPart(text, QStringLiteral("Shift"));
    appendPart(text, special.value());
    return text;
}

QString ShortcutsConfigItem::mouseButtonsToString(int buttons)
{
    // Only exact single values have names. A combination such as Left and Right together is not a
    // case here and becomes "Button #3".
    switch (buttons) {
    case 0:
        return {};
    case Qt::LeftButton:
        return QObject::tr("Left Button");
    case Qt::RightButton:
        return QObject::tr("Right Button");
    case Qt::MiddleButton:
        return QObject::tr("Middle Button");
    case Qt::BackButton:
        return QObject::tr("Back Button");
    case Qt::ForwardButton:
        return QObject::tr("Forward Button");
    case Qt::TaskButton:
        return QObject::tr("Task Button");
    default:
        return QObject::tr("Button #%1").arg(buttons);
    }
}

ShortcutsConfig const& defaultShortcutsConfig()
{
    // Puts its arguments into the struct's field order (key, modifiers, handler_id, mouse_buttons)
    // and leaves no mouse button bound.
    auto const item = [](int id, int key, unsigned int modifiers) {
        return ShortcutsConfigItem{key, modifiers, id, 0};
    };
    unsigned int const none = Qt::NoModifier;
    unsigned int const shift = Qt::ShiftModifier;
    unsigned int const ctrl = Qt::ControlModifier;
    unsigned int const alt = Qt::AltModifier;
    // Built once on the first call and kept for the whole process, so the returned reference stays
    // valid. Its size also sets the command count used to refuse oversized documents.
    static ShortcutsConfig const defaults{
        item(1, Qt::Key_F1, none),          item(2, Qt::Key_F2, none),
        item(50, Qt::Key_F4, none),         item(70, Qt::Key_F5, none),
        item(5, Qt::Key_F6, none),          item(35, Qt::Key_F7, shift),
        item(30, Qt::Key_F8, none),         item(51, Qt::Key_A, ctrl),
        item(52, Qt::Key_A, ctrl | shift),  item(53, Qt::Key_J, ctrl),
        item(36, Qt::Key_F1, alt),          item(37, Qt::Key_F2, alt),
        item(38, Qt::Key_F3, alt),          item(101, Qt::Key_Q, alt),
        item(32, Qt::Key_Plus, none),       item(33, Qt::Key_Minus, none),
        item(3, Qt::Key_Super_L, none),     item(31, Qt::Key_H, alt),
        item(102, Qt::Key_G, alt),          item(103, Qt::Key_G, ctrl),
        item(104, Qt::Key_K, alt),          item(105, Qt::Key_K, ctrl),
        item(106, Qt::Key_T, alt),          item(107, Qt::Key_T, ctrl),
        item(39, Qt::Key_Y, alt),           item(4, Qt::Key_J, alt),
        item(100, Qt::Key_F11, shift),      item(108, Qt::Key_Plus, ctrl),
        item(109, Qt::Key_Minus, ctrl),     item(71, Qt::Key_G, ctrl | alt),
        item(34, Qt::Key_F, alt),           item(72, Qt::Key_P, ctrl | alt),
        item(54, Qt::Key_S, ctrl | alt),
    };
    return defaults;
}

void to_json(nlohmann::json& json, ShortcutsConfigItem const& item)
{
    json = nlohmann::json{{"handler_id", item.handler_id},
                          {"key", item.key},
                          {"modifiers", item.modifiers},
                          {"mouse_buttons", item.mouse_buttons}};
}

void from_json(nlohmann::json const& json, ShortcutsConfigItem& item)
{
    // Members are read in this order, and the first missing or bad one throws, possibly after
    // earlier fields were assigned. The reader converts each element into a fresh record, so a
    // partly filled item never reaches the caller.
    item.key = readNumber<std::int32_t>(json, "key");
    item.modifiers = readNumber<std::uint32_t>(json, "modifiers");
    item.handler_id = readNumber<std::int32_t>(json, "handler_id");
    item.mouse_buttons = readNumber<std::uint32_t>(json, "mouse_buttons");
}

nlohmann::json toDocument(ShortcutsConfig const& config)
{
    // Starts as an empty array, so an empty configuration still gives {"items": []}. That is an
    // object with one member, which the writer does not treat as empty.
    nlohmann::json items = nlohmann::json::array();
    for (auto const& item : config)
        items.push_back(item);
    return nlohmann::json{{"items", std::move(items)}};
}

std::size_t shortcutCommandCount()
{
    // The defaults bind every command once.
    return defaultShortcutsConfig().size();
}

bool readShortcutsConfig(std::istream& stream, ShortcutsConfig& config, std::string& error, ShortcutsRefusal* refusal)
{
    // Set to Damaged first, so every exception and every early return that does not set its own
    // value reports Damaged.
    if (refusal)
        *refusal = ShortcutsRefusal::Damaged;
    try {
        nlohmann::json document;
        stream >> document; // the first value; what follows it is not read
        // A document with nothing in it counts as holding no bindings: the result is false with an
        // empty error, not an exception.
        if (document.is_null() || ((document.is_object() || document.is_array()) && document.empty())) {
            error.clear();
            return false;
        }
        // at throws if "items" is missing or the document is not an object. The catch below turns
        // that throw into the error text.
        nlohmann::json const& items = document.at("items");
        if (!items.is_array())
            throw std::invalid_argument(std::string("type must be array, but is ") + items.type_name());
        // Checked on the raw array before any conversion. For example, 34 items against the 33
        // defaults is refused as TooManyBindings without reading a single item.
        if (items.size() > shortcutCommandCount()) {
            error = std::to_string(items.size()) + " bindings, more than the " +
                    std::to_string(shortcutCommandCount()) + " commands there are";
            if (refusal)
                *refusal = ShortcutsRefusal::TooManyBindings;
            return false;
        }
        ShortcutsConfig read;
        for (auto const& element : items)
            read.push_back(element.get<ShortcutsConfigItem>());
        // Assigned only after every element has converted, so an exception midway leaves the
        // caller's config as it was.
        config = std::move(read);
        if (refusal)
            *refusal = ShortcutsRefusal::None;
        return true;
    } catch (std::exception const& exception) {
        error = exception.what();
        return false;
    }
}

} // namespace velmora::ecs::gui
