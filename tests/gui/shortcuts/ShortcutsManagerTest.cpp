/*
 * Drives ShortcutsManager end to end inside the main window application: loading, saving and
 * restoring its JSON file in the user's folder, and matching key and mouse presses that pass
 * through it as an event filter. File tests build a manager with makeManager, call load,
 * initialize or a setter, then inspect the file with readFile and the log with loggedSince. Press
 * tests install the manager on a RecordingWindow holding probe actions, so a run shows up in
 * m_runs and an unmatched press in the window's lists. RecordingCallback collects what the manager
 * reports while a row is rebound or a key or button is captured.
 */
#include "FileSizeLimit.h"
#include "ShortcutsFixture.h"

#include "gui/MessagesModel.h"
#include "gui/ShortcutsConfig.h"
#include "settings/Settings.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QtTest/QTest>

using velmora::ecs::gui::IShortcutsManagerCallback;
using velmora::ecs::gui::ShortcutHandler;
using velmora::ecs::gui::ShortcutsManager;

namespace shortcutstest {
namespace {

// Records each callback in arrival order so tests can compare whole sequences.
struct RecordingCallback : IShortcutsManagerCallback {
    void onShortcutChanged(unsigned long row) override { changedRows.push_back(row); }
    void onCapture(int key, unsigned int modifiers) override { captures.emplace_back(key, modifiers); }
    void onMouseCapture(int button) override { mouseCaptures.push_back(button); }
    std::vector<unsigned long> changedRows;
    std::vector<std::pair<int, unsigned int>> captures;
    std::vector<int> mouseCaptures;
};

// Bytes that are not a JSON object, or that lack "items", give an empty array.
QJsonArray fileItems(QByteArray const& bytes)
{
    return QJsonDocument::fromJson(bytes).object().value("items").toArray();
}

// The item of the file for that action id.
QJsonObject fileItem(QByteArray const& bytes, int handlerId)
{
    // An id with no item gives an empty object, whose "key" and "modifiers" read as 0 just like a
    // cleared binding.
    for (auto const& item : fileItems(bytes)) {
        if (item.toObject().value("handler_id").toInt() == handlerId)
            return item.toObject();
    }
    return {};
}

// Finds a row by its description; -1 when none matches.
int rowOf(ShortcutsManager const& manager, QString const& description)
{
    for (unsigned long row = 0; row < manager.getCountHandlers(); ++row) {
        if (manager.getDescription(row) == description)
            return static_cast<int>(row);
    }
    return -1;
}

// Builds the event by hand so the auto-repeat flag can be set, and sends it straight to the
// window, where its event filters see it first.
void pressKey(QWindow& window, int key, unsigned int modifiers, QString const& text = {}, bool repeat = false)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text, repeat);
    QCoreApplication::sendEvent(&window, &event);
}

class ShortcutsManagerTest : public ShortcutsTest {
protected:
    // A shown window whose presses go through a manager holding the given actions.
    void attachProbes(std::deque<std::shared_ptr<ShortcutHandler>> const& handlers)
    {
        // Installed as an event filter, the manager sees each press before the window does and can
        // stop it there.
        m_manager = makeManager("probes.json");
        m_manager->setHandlers(handlers);
        m_manager->setEnabled(true);
        m_window.installEventFilter(m_manager.get());
        m_window.show();
    }
    std::shared_ptr<ShortcutHandler> probe(int id, int key, unsigned int modifiers, bool hidden = false)
    {
        return std::make_shared<Probe>(id, key, modifiers, &m_runs, hidden);
    }

    std::unique_ptr<ShortcutsManager> m_manager;
    RecordingWindow m_window;
    std::vector<int> m_runs;
};

// initialize refuses a null window; with one, the missing file is written from the defaults,
// sorted by ascending handler_id with four fields per item. Only 30 of the 33 items become rows,
// in the order listed, and row 2, Main Menu, shows as "Win L". Exactly one trace line names the
// file.
TEST_F(ShortcutsManagerTest, FreshUserFolderGetsTheDefaultsInActionIdOrder)
{
    auto manager = makeManager("fresh.json");
    EXPECT_FALSE(manager->initialize(nullptr));
    RecordingWindow window;
    ASSERT_TRUE(manager->initialize(&window));

    QJsonArray const items = fileItems(readFile(userDir() + "fresh.json"));
    ASSERT_EQ(items.size(), 33);
    QJsonObject const first = items.first().toObject();
    EXPECT_EQ(first.keys(), (QStringList{"handler_id", "key", "modifiers", "mouse_buttons"}));
    EXPECT_EQ(first.value("handler_id").toInt(), 1);
    EXPECT_EQ(first.value("key").toInt(), Qt::Key_F1);
    EXPECT_EQ(first.value("modifiers").toInt(), 0);
    EXPECT_EQ(first.value("mouse_buttons").toInt(), 0);
    int previous = 0;
    for (auto const& item : items) {
        EXPECT_GT(item.toObject().value("handler_id").toInt(), previous);
        previous = item.toObject().value("handler_id").toInt();
    }

    QStringList rows;
    for (unsigned long row = 0; row < manager->getCountHandlers(); ++row)
        rows << manager->getDescription(row);
    QStringList const expected{"Help", "Settings", "Main Menu", "Targets Table", "Routes", "Ahead",
                               "Chart Orientation", "Zoom In", "Zoom Out", "Fix Scale", "Standard Display",
                               "Day Palette", "Dusk Palette", "Night Palette", "RC On/Off", "Alert acknowledge",
                               "Silence Alerts", "Event Marker", "Service mode", "Reset GUI", "ARPA on/off",
                               "Radar Overlay On/Off", "Radar Gain In", "Radar Gain Out", "Radar Clutter In",
                               "Radar Clutter Out", "Radar Sea In", "Radar Sea Out", "Radar Range Up",
                               "Radar Range Down"};
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(manager->getKeySequence(2), "Win L");
    EXPECT_EQ(loggedSince(velmora::logger::TRACE, (userDir() + "fresh.json:").toStdString()), 1u);
}

// A folder standing where the file belongs makes every save fail. initialize still succeeds and
// leaves the default rows, but logs one error and adds one message for the operator; reset then
// fails and logs a second error.
TEST_F(ShortcutsManagerTest, AFailedSaveIsLoggedAndTheOperatorIsTold)
{
    auto manager = makeManager("blocked.json");
    QString const blocked = userDir() + "blocked.json";
    ASSERT_TRUE(QDir().mkpath(blocked)); // a folder where the file belongs: nothing can be written
    velmora::ecs::gui::MessagesModel* messages = app().GetGui()->messagesModel;
    int const messagesBefore = messages->messageCount();

    RecordingWindow window;
    EXPECT_TRUE(manager->initialize(&window));
    EXPECT_EQ(manager->getCountHandlers(), 30u); // the operator still has the default keys
    std::string const failure = "cannot save the shortcuts to " + blocked.toStdString();
    EXPECT_EQ(loggedSince(velmora::logger::ERROR, failure), 1u);
    EXPECT_EQ(messages->messageCount(), messagesBefore + 1);

    EXPECT_FALSE(manager->reset());
    EXPECT_EQ(loggedSince(velmora::logger::ERROR, failure), 2u);
    QDir(blocked).removeRecursively();
}

// On a full disk the shortcuts file keeps the bindings of before whole; the next save writes.
TEST_F(ShortcutsManagerTest, OnAFullDiskTheFileKeepsTheBindingsOfBefore)
{
    // The save done by initialize gives a known good file to compare against.
    auto manager = makeManager("full.json");
    RecordingWindow window;
    ASSERT_TRUE(manager->initialize(&window));
    QString const file = userDir() + "full.json";
    QByteArray const before = readFile(file);
    ASSERT_FALSE(before.isEmpty());
    {
        // While this limit is in scope the save inside dissable must fail; afterwards the file
        // must hold exactly the bytes of before, with no temporary sibling left, and one error
        // logged.
        testsupport::FileSizeLimit const full(8);
        ASSERT_TRUE(full.isSet());
        EXPECT_FALSE(manager->dissable(0)) << "the change is saved at once, and that save fails";
    }
    EXPECT_EQ(readFile(file), before);
    EXPECT_TRUE(QDir(userDir()).entryList({"full.json?*"}, QDir::Files | QDir::Hidden).isEmpty())
        << "no temporary file is left beside it";
    EXPECT_EQ(loggedSince(velmora::logger::ERROR, ("cannot save the shortcuts to " + file).toStdString()), 1u);

    // With the limit gone the pending change is written: the file differs yet keeps the same
    // number of items.
    EXPECT_TRUE(manager->save());
    EXPECT_NE(readFile(file), before);
    EXPECT_EQ(fileItems(readFile(file)).size(), fileItems(before).size());
}

TEST_F(ShortcutsManagerTest, TheShellLoadedTheUsersBindingsAtStart)
{
    // The shell's own manager has already written the user's shortcuts.json with all 33 defaults
    // before any test runs.
    EXPECT_EQ(fileItems(readFile(userDir() + "shortcuts.json")).size(), 33);
}

TEST_F(ShortcutsManagerTest, DamagedFileIsRejectedWholeAndTheDefaultsAreRestoredAndSaved)
{
    // reset writes the defaults to a second file, giving the exact bytes a restored file must
    // have.
    auto reference = makeManager("reference.json");
    ASSERT_TRUE(reference->reset());
    QByteArray const defaults = readFile(userDir() + "reference.json");

    // Text that is not JSON, wrong top-level shapes, a non-array items, a string key after a good
    // item, and an item without mouse_buttons; one bad item rejects the whole file.
    QByteArray const damaged[] = {
        "not json",
        "{}",
        "[]",
        R"({"items": 3})",
        R"({"items": [{"handler_id": 32, "key": 16777264, "modifiers": 0, "mouse_buttons": 0},
                      {"handler_id": 33, "key": "A", "modifiers": 0, "mouse_buttons": 0}]})",
        R"({"items": [{"handler_id": 32, "key": 16777264, "modifiers": 0}]})",
    };
    for (QByteArray const& text : damaged) {
        auto manager = makeManager("damaged.json");
        writeFile(userDir() + "damaged.json", text);
        // Counts are taken before load so each case checks that exactly one more error and one
        // more warning were logged.
        std::size_t const errors = loggedSince(velmora::logger::ERROR, "open shorcut config error: ");
        std::size_t const warnings = loggedSince(velmora::logger::WARNING, "; the default bindings are restored");
        manager->load();
        EXPECT_EQ(readFile(userDir() + "damaged.json"), defaults) << text.constData();
        EXPECT_EQ(manager->getCountHandlers(), 30u) << text.constData();
        EXPECT_EQ(manager->getKeySequence(7), "+") << text.constData();
        EXPECT_EQ(loggedSince(velmora::logger::ERROR, "open shorcut config error: "), errors + 1)
            << text.constData();
        // The refused bindings stay beside the file, named in a warning.
        QStringList const copies = QDir(userDir()).entryList({"damaged.json.damaged-*"}, QDir::Files);
        ASSERT_EQ(copies.size(), 1) << text.constData();
        EXPECT_EQ(readFile(userDir() + copies.first()), text);
        EXPECT_EQ(loggedSince(velmora::logger::WARNING, "; the default bindings are restored"), warnings + 1);
        EXPECT_GE(loggedSince(velmora::logger::WARNING, (userDir() + "damaged.json refused, kept as " + userDir()
                                                         + copies.first()).toStdString()), 1u);
        // Removing the copy keeps the next pass's count of copies at one.
        QFile::remove(userDir() + copies.first());
    }
}

// Every failing open, whether from a string mouse_buttons, a missing file or a folder, returns
// false and leaves the F12 binding made just before and all 30 rows in place.
TEST_F(ShortcutsManagerTest, RefusedFileKeepsTheCurrentBindings)
{
    auto manager = makeManager("kept.json");
    manager->load();
    ASSERT_TRUE(manager->setShortcut(0, Qt::Key_F12, kNone));
    QString const other = userDir() + "other.json";
    writeFile(other, R"({"items": [{"handler_id": 1, "key": 1, "modifiers": 0, "mouse_buttons": "4"}]})");
    EXPECT_FALSE(manager->open(other.toStdString()));
    EXPECT_FALSE(manager->open((userDir() + "missing.json").toStdString()));
    EXPECT_FALSE(manager->open(userDir().toStdString()));
    EXPECT_EQ(manager->getKeySequence(0), "F12");
    EXPECT_EQ(manager->getCountHandlers(), 30u);
}

// With the current user switched to one that has no folder, the defaults still load and
// setShortcut changes the binding in memory but returns false because nothing can be saved. The
// user is restored before the checks; no file appears under the bare name and at least two errors
// are logged.
TEST_F(ShortcutsManagerTest, WithoutAUserFolderTheDefaultsWorkButNothingIsWritten)
{
    using velmora::ecs::settings::CommonData;
    auto* common = app().GetSettings()->commonData();
    QVariant const user = common->getCommonData(CommonData::CURRENT_USER);
    common->setCommonData(CommonData::CURRENT_USER, "Absent");
    auto manager = std::make_unique<ShortcutsManager>(
        nullptr, "nouser.json", std::make_shared<velmora::ecs::gui::ShortcutTourHandlersBuilder>());
    manager->load();
    EXPECT_EQ(manager->getCountHandlers(), 30u);
    EXPECT_FALSE(manager->setShortcut(0, Qt::Key_F12, kNone));
    EXPECT_EQ(manager->getKeySequence(0), "F12");
    common->setCommonData(CommonData::CURRENT_USER, user);
    EXPECT_FALSE(QFile::exists("nouser.json"));
    EXPECT_GE(loggedSince(velmora::logger::ERROR, "no user folder for the shortcuts file"), 2u);
}

// An empty items array is a valid file: it yields no rows and is not replaced by the defaults.
TEST_F(ShortcutsManagerTest, EmptyItemsLoadNoActionsAndAreKept)
{
    auto manager = makeManager("empty.json");
    writeFile(userDir() + "empty.json", "{\"items\": []}");
    manager->load();
    EXPECT_EQ(manager->getCountHandlers(), 0u);
    EXPECT_EQ(readFile(userDir() + "empty.json"), "{\"items\": []}");
}

// Each case clicks once and expects either exactly one run with the press swallowed, or no run
// with the press reaching the window. Shift and the keypad flag are ignored on + and -, so
// Ctrl+Shift+Plus still runs 108, but they count on a letter and on F1; Alt never matches a
// binding without it.
TEST_F(ShortcutsManagerTest, ModifiersMatchExactlyAndTheMatchedPressGoesNoFurther)
{
    attachProbes({probe(32, Qt::Key_Plus, kNone), probe(108, Qt::Key_Plus, kCtrl), probe(36, Qt::Key_F1, kAlt),
                  probe(51, Qt::Key_A, kCtrl), probe(33, Qt::Key_Minus, kNone),
                  probe(50, Qt::Key_Asterisk, Qt::KeypadModifier)});
    struct Case {
        int key;
        unsigned int modifiers;
        int run; // 0: nothing runs and the window gets the press
    };
    Case const cases[] = {
        {Qt::Key_Plus, kNone, 32},
        // "+" typed on the main keys needs Shift on many layouts; the keypad's "+" carries its flag.
        {Qt::Key_Plus, Qt::ShiftModifier, 32},
        {Qt::Key_Plus, Qt::KeypadModifier, 32},
        {Qt::Key_Minus, Qt::KeypadModifier, 33},
        {Qt::Key_Plus, kCtrl, 108},
        {Qt::Key_Plus, kCtrl | Qt::ShiftModifier, 108},
        {Qt::Key_Plus, kCtrl | Qt::KeypadModifier, 108},
        {Qt::Key_Plus, kAlt, 0},
        // A binding made on the keypad still wants the keypad.
        {Qt::Key_Asterisk, Qt::KeypadModifier, 50},
        // Shift on a letter and the keypad flag on a key the keypad lacks still count.
        {Qt::Key_A, kCtrl, 51},
        {Qt::Key_A, kCtrl | Qt::ShiftModifier, 0},
        {Qt::Key_F1, kAlt, 36},
        {Qt::Key_F1, kNone, 0},
        {Qt::Key_F1, kAlt | Qt::ShiftModifier, 0},
        {Qt::Key_F1, kAlt | Qt::KeypadModifier, 0},
    };
    for (auto const& c : cases) {
        // Both records are cleared per case; QTest also sends the modifier keys themselves, which
        // RecordingWindow leaves out.
        m_runs.clear();
        m_window.keys.clear();
        QTest::keyClick(&m_window, static_cast<Qt::Key>(c.key), Qt::KeyboardModifiers(c.modifiers));
        if (c.run) {
            EXPECT_EQ(m_runs, std::vector<int>{c.run}) << c.key << " " << c.modifiers;
            EXPECT_TRUE(m_window.keys.empty()) << c.key << " " << c.modifiers;
        } else {
            EXPECT_TRUE(m_runs.empty()) << c.key << " " << c.modifiers;
            EXPECT_EQ(m_window.keys, std::vector<int>{c.key}) << c.key << " " << c.modifiers;
        }
    }
}

// Ids 33 and 32 share F9 and only 32 runs, though 33 was given first; the hidden 72 still runs on
// F10 but is not counted as a row.
TEST_F(ShortcutsManagerTest, TheLowestActionIdWinsHiddenActionsIncluded)
{
    attachProbes({probe(33, Qt::Key_F9, kNone), probe(32, Qt::Key_F9, kNone), probe(72, Qt::Key_F10, kNone, true)});
    QTest::keyClick(&m_window, Qt::Key_F9);
    QTest::keyClick(&m_window, Qt::Key_F10);
    EXPECT_EQ(m_runs, (std::vector<int>{32, 72}));
    EXPECT_EQ(m_manager->getCountHandlers(), 2u);
}

// Disabling lets every press through to the window untouched.
TEST_F(ShortcutsManagerTest, NothingRunsWhileDisabled)
{
    attachProbes({probe(32, Qt::Key_Plus, kNone)});
    m_manager->setEnabled(false);
    QTest::keyClick(&m_window, Qt::Key_Plus);
    EXPECT_TRUE(m_runs.empty());
    EXPECT_EQ(m_window.keys, std::vector<int>{Qt::Key_Plus});
}

// Only the first, non-repeated press runs the action; the two repeats run nothing yet are still
// swallowed, so the window receives none of the three.
TEST_F(ShortcutsManagerTest, AutoRepeatedPressesRunNoActionAndAreKeptFromTheItems)
{
    attachProbes({probe(32, Qt::Key_Plus, kNone)});
    pressKey(m_window, Qt::Key_Plus, kNone, "+");
    pressKey(m_window, Qt::Key_Plus, kNone, "+", true);
    pressKey(m_window, Qt::Key_Plus, kNone, "+", true);
    EXPECT_EQ(m_runs, std::vector<int>{32});
    EXPECT_TRUE(m_window.keys.empty());
}

// The Back button binding runs and is swallowed; the left button is never matched even when bound,
// and the unbound middle button passes, so both reach the window.
TEST_F(ShortcutsManagerTest, MouseButtonsMatchButNeverTheLeftOrRightButton)
{
    auto back = probe(1, 0, kNone);
    back->mouseButtons = Qt::BackButton;
    auto left = probe(2, 0, kNone);
    left->mouseButtons = Qt::LeftButton;
    attachProbes({back, left});
    QTest::mousePress(&m_window, Qt::BackButton);
    QTest::mousePress(&m_window, Qt::LeftButton);
    QTest::mousePress(&m_window, Qt::MiddleButton);
    EXPECT_EQ(m_runs, std::vector<int>{1});
    EXPECT_EQ(m_window.buttons, (std::vector<int>{Qt::LeftButton, Qt::MiddleButton}));
}

// A press of Shift alone is not reported. Shift+A is reported once as Key_A with Shift, runs no
// action and still reaches the window, and the capture then ends by itself.
TEST_F(ShortcutsManagerTest, KeyCaptureWaitsForMoreThanAModifierAndLetsThePressThrough)
{
    attachProbes({probe(32, Qt::Key_A, Qt::ShiftModifier)});
    RecordingCallback callback;
    m_manager->setCallback(&callback);
    m_manager->setKeyCapture(true);
    QTest::keyClick(&m_window, Qt::Key_Shift, Qt::ShiftModifier);
    EXPECT_TRUE(callback.captures.empty());
    QTest::keyClick(&m_window, Qt::Key_A, Qt::ShiftModifier);
    ASSERT_EQ(callback.captures.size(), 1u);
    EXPECT_EQ(callback.captures[0], std::make_pair(int(Qt::Key_A), kNone | Qt::ShiftModifier));
    EXPECT_TRUE(m_runs.empty());
    EXPECT_EQ(m_window.keys, std::vector<int>{Qt::Key_A});
    // The capture is over: the binding runs again.
    QTest::keyClick(&m_window, Qt::Key_A, Qt::ShiftModifier);
    EXPECT_EQ(m_runs, std::vector<int>{32});
    EXPECT_EQ(callback.captures.size(), 1u);
}

// Left and right clicks are not captured and pass on; the middle button is both reported and
// delivered to the window.
TEST_F(ShortcutsManagerTest, MouseCaptureWaitsForAnExtraButton)
{
    attachProbes({probe(32, Qt::Key_Plus, kNone)});
    RecordingCallback callback;
    m_manager->setCallback(&callback);
    m_manager->setMouseCapture(true);
    QTest::mousePress(&m_window, Qt::LeftButton);
    QTest::mousePress(&m_window, Qt::RightButton);
    EXPECT_TRUE(callback.mouseCaptures.empty());
    // Keys are still matched during a mouse capture.
    QTest::keyClick(&m_window, Qt::Key_Plus);
    EXPECT_EQ(m_runs, std::vector<int>{32});
    QTest::mousePress(&m_window, Qt::MiddleButton);
    EXPECT_EQ(callback.mouseCaptures, std::vector<int>{Qt::MiddleButton});
    EXPECT_EQ(m_window.buttons, (std::vector<int>{Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}));
}

// Giving Zoom In the Alt+F1 that Day Palette held clears Day Palette, reports both rows in that
// order, and saves at once, as the file items for ids 32 and 36 show.
TEST_F(ShortcutsManagerTest, RebindingTakesTheCombinationFromTheRowThatHadIt)
{
    auto manager = makeManager("rebind.json");
    manager->load();
    RecordingCallback callback;
    manager->setCallback(&callback);
    int const zoomIn = rowOf(*manager, "Zoom In");
    int const dayPalette = rowOf(*manager, "Day Palette");
    ASSERT_TRUE(manager->setShortcut(zoomIn, Qt::Key_F1, kAlt));
    EXPECT_EQ(manager->getKeySequence(zoomIn), "Alt+F1");
    EXPECT_EQ(manager->getKeySequence(dayPalette), "");
    EXPECT_EQ(callback.changedRows, (std::vector<unsigned long>{static_cast<unsigned long>(zoomIn),
                                                                static_cast<unsigned long>(dayPalette)}));
    QByteArray file = readFile(userDir() + "rebind.json");
    EXPECT_EQ(fileItem(file, 32).value("key").toInt(), Qt::Key_F1);
    EXPECT_EQ(fileItem(file, 32).value("modifiers").toInt(), int(kAlt));
    EXPECT_EQ(fileItem(file, 36).value("key").toInt(), 0);
    EXPECT_EQ(fileItem(file, 36).value("modifiers").toInt(), 0);

    // The hidden person-overboard action loses F4 as well.
    ASSERT_TRUE(manager->setShortcut(0, Qt::Key_F4, kNone));
    EXPECT_EQ(fileItem(readFile(userDir() + "rebind.json"), 50).value("key").toInt(), 0);

    // Clearing touches no other row and keeps the modifiers given.
    callback.changedRows.clear();
    // Key 0 clears the binding, and the Alt passed along is stored as the item's modifiers.
    ASSERT_TRUE(manager->setShortcut(1, 0, kAlt));
    EXPECT_EQ(callback.changedRows, std::vector<unsigned long>{1});
    file = readFile(userDir() + "rebind.json");
    EXPECT_EQ(fileItem(file, 2).value("key").toInt(), 0);
    EXPECT_EQ(fileItem(file, 2).value("modifiers").toInt(), int(kAlt));

    // Mouse buttons move the same way; clearing a key keeps the row's button.
    ASSERT_TRUE(manager->setMouseButtons(3, Qt::MiddleButton));
    ASSERT_TRUE(manager->setMouseButtons(4, Qt::MiddleButton));
    EXPECT_EQ(manager->getMouseButtons(3), "");
    EXPECT_EQ(manager->getMouseButtons(4), "Middle Button");
    ASSERT_TRUE(manager->dissable(4));
    EXPECT_EQ(manager->getKeySequence(4), "");
    EXPECT_EQ(manager->getMouseButtons(4), "Middle Button");
    ASSERT_TRUE(manager->dissableMouseHandler(4));
    EXPECT_EQ(manager->getMouseButtons(4), "");
}

// A row equal to the count is the first invalid one: setters return false and write nothing,
// getters return empty strings.
TEST_F(ShortcutsManagerTest, RowsOutOfRangeChangeNothing)
{
    auto manager = makeManager("range.json");
    manager->load();
    QByteArray const before = readFile(userDir() + "range.json");
    unsigned long const count = manager->getCountHandlers();
    EXPECT_FALSE(manager->setShortcut(count, Qt::Key_F12, kNone));
    EXPECT_FALSE(manager->setMouseButtons(count, Qt::MiddleButton));
    EXPECT_FALSE(manager->dissable(count));
    EXPECT_EQ(manager->getDescription(count), "");
    EXPECT_EQ(manager->getKeySequence(count), "");
    EXPECT_EQ(manager->getMouseButtons(count), "");
    EXPECT_EQ(readFile(userDir() + "range.json"), before);
}

// With an editable TextInput focused, + and Ctrl+A are left to the field, so + is typed and probe
// 51 does not run, while F1 still runs probe 1.
TEST_F(ShortcutsManagerTest, TypedKeysReachAnEditableTextField)
{
    QQuickView view;
    m_manager = makeManager("text.json");
    m_manager->setHandlers({probe(32, Qt::Key_Plus, kNone), probe(51, Qt::Key_A, kCtrl), probe(1, Qt::Key_F1, kNone)});
    m_manager->setEnabled(true);
    view.installEventFilter(m_manager.get());
    QQmlComponent component(view.engine());
    component.setData("import QtQuick 2.15\nItem { width: 200; height: 60\n"
                      "  TextInput { objectName: 'field'; width: 200; height: 30; focus: true } }",
                      QUrl());
    auto* root = qobject_cast<QQuickItem*>(component.create());
    ASSERT_NE(root, nullptr) << component.errorString().toStdString();
    root->setParentItem(view.contentItem());
    auto* field = root->findChild<QQuickItem*>("field");
    view.show();
    view.requestActivate();
    // Key clicks need an active window; up to 30 seconds is allowed for the platform to activate
    // it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view, 30000));
    field->forceActiveFocus();
    ASSERT_EQ(view.activeFocusItem(), field);

    QTest::keyClick(&view, Qt::Key_Plus, Qt::NoModifier);
    QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&view, Qt::Key_F1);
    EXPECT_EQ(m_runs, std::vector<int>{1});
    EXPECT_EQ(field->property("text").toString(), "+");

    // A read-only field takes no text: the bindings apply.
    field->setProperty("readOnly", true);
    m_runs.clear();
    QTest::keyClick(&view, Qt::Key_Plus, Qt::NoModifier);
    EXPECT_EQ(m_runs, std::vector<int>{32});
    // The object from QQmlComponent::create belongs to the caller, so it is deleted here before
    // the view goes away.
    delete root;
}

} // namespace
} // namespace shortcutstest
