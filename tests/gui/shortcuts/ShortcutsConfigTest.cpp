/*
 * Checks the shortcut configuration layer on its own: the text forms ShortcutsConfigItem gives for
 * a key with modifiers and for a mouse-button mask, the 33 default bindings, JSON writing through
 * to_json and reading through readShortcutsConfig, and how ShortcutTourHandlersBuilder turns a
 * list of items into action objects. Items are built positionally as {key, modifiers, handler_id,
 * mouse_buttons}, as the literals and the field checks below show. Writing then reading the
 * defaults must give them back unchanged, and a refused read must leave the caller's list as it
 * was.
 */
#include "TestSupport.h"
#include "gui/ShortcutHandlers.h"
#include "gui/ShortcutHandlersBuilder.h"
#include "gui/ShortcutsConfig.h"

#include <set>
#include <sstream>

using velmora::ecs::gui::ShortcutsConfig;
using velmora::ecs::gui::ShortcutsConfigItem;
using velmora::ecs::gui::defaultShortcutsConfig;
using velmora::ecs::gui::readShortcutsConfig;

namespace {

class ShortcutsConfigTest : public testsupport::Test {};

// Modifier names come first in the order Meta, Ctrl, Alt, Shift, each followed by '+', so Ctrl
// with Key_Plus reads "Ctrl++"; key 0 with no modifiers gives the empty string.
TEST_F(ShortcutsConfigTest, KeyTexts)
{
    struct Case {
        int key;
        unsigned int modifiers;
        char const* text;
    };
    unsigned int const ctrl = Qt::ControlModifier;
    unsigned int const shift = Qt::ShiftModifier;
    unsigned int const alt = Qt::AltModifier;
    unsigned int const meta = Qt::MetaModifier;
    Case const cases[] = {
        {Qt::Key_F1, 0, "F1"},
        {Qt::Key_A, ctrl | shift, "Ctrl+Shift+A"},
        {Qt::Key_F1, alt, "Alt+F1"},
        {Qt::Key_Plus, 0, "+"},
        {Qt::Key_Plus, ctrl, "Ctrl++"},
        {Qt::Key_Minus, ctrl, "Ctrl+-"},
        {Qt::Key_Super_L, 0, "Win L"},
        {Qt::Key_Super_L, ctrl | shift, "Ctrl+Shift+Win L"},
        {Qt::Key_Super_R, meta, "Meta+Win R"},
        {Qt::Key_Super_R, meta | ctrl | alt | shift, "Meta+Ctrl+Alt+Shift+Win R"},
        {0, 0, ""},
    };
    for (auto const& c : cases)
        EXPECT_EQ(ShortcutsConfigItem::toString(c.key, c.modifiers), QString(c.text)) << c.text;
}

// A value that is exactly one known button gets its name; anything else, including the two-bit
// mask 3 and the negative -4, falls back to "Button #" and the number, and 0 gives an empty
// string.
TEST_F(ShortcutsConfigTest, MouseTexts)
{
    std::pair<int, char const*> const cases[] = {
        {0, ""},           {1, "Left Button"},    {2, "Right Button"},   {4, "Middle Button"},
        {8, "Back Button"}, {16, "Forward Button"}, {32, "Task Button"}, {64, "Button #64"},
        {3, "Button #3"},  {-4, "Button #-4"},
    };
    for (auto const& [value, text] : cases)
        EXPECT_EQ(ShortcutsConfigItem::mouseButtonsToString(value), QString(text)) << value;
}

// Distinct pairs and distinct ids both counting 33 means no two defaults share a combination or an
// action, and none of them uses a mouse button; the list starts at id 1 on F1 and ends at id 54 on
// Ctrl+Alt+S.
TEST_F(ShortcutsConfigTest, DefaultsAreThirtyThreeDistinctBindings)
{
    ShortcutsConfig const& defaults = defaultShortcutsConfig();
    ASSERT_EQ(defaults.size(), 33u);
    std::set<std::pair<int, unsigned int>> combinations;
    std::set<int> ids;
    for (auto const& item : defaults) {
        EXPECT_EQ(item.mouse_buttons, 0u);
        combinations.insert({item.key, item.modifiers});
        ids.insert(item.handler_id);
    }
    EXPECT_EQ(combinations.size(), 33u);
    EXPECT_EQ(ids.size(), 33u);
    EXPECT_EQ(defaults.front().handler_id, 1);
    EXPECT_EQ(defaults.front().key, Qt::Key_F1);
    EXPECT_EQ(defaults.back().handler_id, 54);
    EXPECT_EQ(ShortcutsConfigItem::toString(defaults.back().key, defaults.back().modifiers), "Ctrl+Alt+S");
}

// Members come out in alphabetical order with four-space indents and Qt values as plain integers:
// 16777264 and 67108864 are the Key_F1 and ControlModifier of the config literal. An empty list
// still writes an empty "items" array.
TEST_F(ShortcutsConfigTest, WritingGivesSortedMembersIndentedByFourAndAFinalNewline)
{
    ShortcutsConfig const config{{Qt::Key_F1, 0, 1, 0}, {Qt::Key_A, Qt::ControlModifier, 51, 8}};
    std::ostringstream stream;
    std::string error;
    ASSERT_TRUE(velmora::ecs::serialize::to_json(config, stream, error));
    EXPECT_EQ(stream.str(),
              "{\n"
              "    \"items\": [\n"
              "        {\n"
              "            \"handler_id\": 1,\n"
              "            \"key\": 16777264,\n"
              "            \"modifiers\": 0,\n"
              "            \"mouse_buttons\": 0\n"
              "        },\n"
              "        {\n"
              "            \"handler_id\": 51,\n"
              "            \"key\": 65,\n"
              "            \"modifiers\": 67108864,\n"
              "            \"mouse_buttons\": 8\n"
              "        }\n"
              "    ]\n"
              "}\n");
    EXPECT_TRUE(error.empty());

    std::ostringstream empty;
    ASSERT_TRUE(velmora::ecs::serialize::to_json(ShortcutsConfig{}, empty, error));
    EXPECT_EQ(empty.str(), "{\n    \"items\": []\n}\n");
}

// Both lists are walked in step, so the order of the items must survive the round trip as well as
// their values.
TEST_F(ShortcutsConfigTest, WrittenDefaultsReadBackUnchanged)
{
    std::stringstream stream;
    std::string error;
    ASSERT_TRUE(velmora::ecs::serialize::to_json(defaultShortcutsConfig(), stream, error));
    ShortcutsConfig read;
    ASSERT_TRUE(readShortcutsConfig(stream, read, error)) << error;
    ASSERT_EQ(read.size(), defaultShortcutsConfig().size());
    auto expected = defaultShortcutsConfig().begin();
    for (auto const& item : read) {
        EXPECT_EQ(item.handler_id, expected->handler_id);
        EXPECT_EQ(item.key, expected->key);
        EXPECT_EQ(item.modifiers, expected->modifiers);
        EXPECT_EQ(item.mouse_buttons, expected->mouse_buttons);
        ++expected;
    }
}

// Each case replaces only the "key" value of an otherwise valid one-item file. Booleans and
// fractions are taken as numbers (true gives 1, 65.9 is cut to 65) and negatives pass, while 1e12
// and 4294967296 are too large for the field and refused as out of range.
TEST_F(ShortcutsConfigTest, ReadingAcceptsNumbersAndBooleansOnly)
{
    auto element = [](std::string const& key) {
        return R"({"items": [{"handler_id": 32, "key": )" + key + R"(, "modifiers": 0, "mouse_buttons": 4}]})";
    };
    struct Case {
        std::string text;
        bool accepted;
        int key;              // when accepted
        char const* reason;   // part of the error when refused
    };
    Case const cases[] = {
        {element("65"), true, 65, ""},
        {element("true"), true, 1, ""},
        {element("65.9"), true, 65, ""},
        {element("-1"), true, -1, ""},
        {element("\"A\""), false, 0, "type must be number, but is string"},
        {element("null"), false, 0, "type must be number, but is null"},
        {element("1e12"), false, 0, "out of range"},
        {element("4294967296"), false, 0, "out of range"},
        {R"({"items": [{"handler_id": 1, "key": 1, "modifiers": 0}]})", false, 0, "mouse_buttons"},
        {R"({"items": {}})", false, 0, "type must be array, but is object"},
        {R"({"other": []})", false, 0, "items"},
        {"{}", false, 0, ""},
        {"[]", false, 0, ""},
        {"null", false, 0, ""},
        {"", false, 0, "parse"},
        {"{\"items\": [", false, 0, "parse"},
        {"// note\n{\"items\": []}", false, 0, "parse"},
    };
    for (auto const& c : cases) {
        std::istringstream stream(c.text);
        // The list starts with one item of handler_id 3, so a refused read can be told from an
        // accepted one, which would replace it with handler_id 32.
        ShortcutsConfig config{{1, 2, 3, 4}};
        // Starting the error as "unset" shows whether the reader wrote to it at all.
        std::string error = "unset";
        bool const read = readShortcutsConfig(stream, config, error);
        EXPECT_EQ(read, c.accepted) << c.text;
        if (read) {
            ASSERT_EQ(config.size(), 1u) << c.text;
            EXPECT_EQ(config.front().key, c.key) << c.text;
            EXPECT_EQ(config.front().handler_id, 32);
            EXPECT_EQ(config.front().mouse_buttons, 4u);
        } else {
            // A refused file leaves the list as it was.
            ASSERT_EQ(config.size(), 1u) << c.text;
            EXPECT_EQ(config.front().handler_id, 3) << c.text;
            EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << ": " << error;
            // The top-level values {}, [] and null are refused without any message, so the reader
            // must clear the error for them; find with an empty reason matches any text, hence
            // this extra check.
            if (*c.reason == '\0') {
                EXPECT_TRUE(error.empty()) << c.text << ": " << error;
            }
        }
    }
}

// Only the first JSON value is read; the second object and the trailing word are ignored rather
// than refused, and an empty "items" array replaces the list with nothing.
TEST_F(ShortcutsConfigTest, ReadingTakesTheFirstValueAndEmptyItems)
{
    std::istringstream stream(R"({"items": []} {"items": [{"handler_id": 1}]} trailing)");
    ShortcutsConfig config{{1, 2, 3, 4}};
    std::string error;
    ASSERT_TRUE(readShortcutsConfig(stream, config, error)) << error;
    EXPECT_TRUE(config.empty());
}

// The builder keeps the config's order and makes one object per item whose id it knows, dropping
// ids 6, 200 and -1 here; the duplicate id 32 yields two objects, each with its own key and mouse
// buttons.
TEST_F(ShortcutsConfigTest, BuilderMakesOneObjectPerKnownIdWithItsBinding)
{
    velmora::ecs::gui::ShortcutTourHandlersBuilder const builder;
    ShortcutsConfig const config{{Qt::Key_Plus, 0, 32, 0}, {0, 0, 6, 0},       {0, 0, 200, 0},
                                 {0, 0, -1, 0},            {Qt::Key_F, 0, 32, 8}, {0, 0, 51, 0},
                                 {Qt::Key_F4, 0, 50, 0},   {0, 0, 70, 0},     {0, 0, 72, 0}};
    auto const handlers = builder.construct(config);
    ASSERT_EQ(handlers.size(), 6u);
    EXPECT_NE(dynamic_cast<velmora::ecs::gui::ZoomInHandler*>(handlers[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<velmora::ecs::gui::ZoomInHandler*>(handlers[1].get()), nullptr);
    EXPECT_EQ(handlers[1]->getMouseButtons(), "Back Button");
    EXPECT_EQ(handlers[1]->getKeySequence(), "F");
    EXPECT_NE(dynamic_cast<velmora::ecs::gui::AckAlertTourHandler*>(handlers[2].get()), nullptr);
    EXPECT_NE(dynamic_cast<velmora::ecs::gui::ActivateMobTourHandler*>(handlers[3].get()), nullptr);
    EXPECT_NE(dynamic_cast<velmora::ecs::gui::AdminPrivelegesTourHandler*>(handlers[4].get()), nullptr);
    // Visible or not, with their own ids and descriptions.
    std::tuple<int, bool, char const*> const expected[] = {{32, false, "Zoom In"},       {32, false, "Zoom In"},
                                                           {51, false, "Alert acknowledge"}, {50, true, "POB"},
                                                           {70, true, "Service privileges"}, {72, true, "Reset App Config"}};
    // Hidden actions (50, 70, 72) are built too, and no freshly built handler is marked changed.
    for (std::size_t i = 0; i < handlers.size(); ++i) {
        EXPECT_EQ(handlers[i]->handlerId, std::get<0>(expected[i]));
        EXPECT_EQ(handlers[i]->isHide(), std::get<1>(expected[i]));
        EXPECT_EQ(handlers[i]->getDescription(), std::get<2>(expected[i]));
        EXPECT_FALSE(handlers[i]->changed);
    }
}

} // namespace
