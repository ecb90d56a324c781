/*
 * Drives ShortcutsModel against a real ShortcutsManager bound to a shown RecordingWindow, checking
 * its rows and roles, the capture of key combinations and mouse buttons through real input events,
 * and the export and import of shortcut sets on mounted media. A capture takes two steps:
 * capture() arms a row, the window's event raises a result signal, and only applyCapture or
 * applyCaptureMouse binds it. Export and import are checked for where they may read and write, and
 * for leaving the user's bindings and their file as they were whenever a set is refused.
 */
#include "ShortcutsFixture.h"

#include "gui/ShortcutsModel.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QtTest/QTest>

using velmora::ecs::gui::ShortcutsManager;
using velmora::ecs::gui::ShortcutsModel;

namespace shortcutstest {
namespace {

// Each test gets a fresh manager on its own user file, model.json, and a model built on it; the
// model wraps the manager, so it is initialized last.
class ShortcutsModelTest : public ShortcutsTest {
protected:
    void SetUp() override
    {
        ShortcutsTest::SetUp();
        // Sets exported by earlier tests would otherwise show up in getListShortcutsOnMedia, which
        // one test expects to list exactly two entries.
        QDir(ShortcutsModel::setsFolder()).removeRecursively();
        m_manager = makeManager("model.json");
        m_manager->initialize(&m_window);
        m_manager->setEnabled(true);
        // Shown so that the key and mouse events sent with QTest reach the manager during
        // captures.
        m_window.show();
        m_model.initialize(m_manager.get());
    }

    // Reads column 0 of a row under a custom role as text; every assertion compares these strings
    // rather than raw bindings.
    QString text(int row, int role) const { return m_model.index(row, 0).data(role).toString(); }
    QString keys(int row) const { return text(row, ShortcutsModel::KeySequenceRole); }
    QString userFile() const { return userDir() + "model.json"; }

    RecordingWindow m_window;
    std::unique_ptr<ShortcutsManager> m_manager;
    ShortcutsModel m_model;
    // Declared after m_model, so it is built after the model and destroyed before it; with Fatal,
    // any breach of the item-model contract aborts the test at once.
    QAbstractItemModelTester m_tester{&m_model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(ShortcutsModelTest, RowsShowEachVisibleActionWithItsBindings)
{
    ASSERT_EQ(m_model.rowCount(), 30);
    EXPECT_EQ(m_model.columnCount(), 3);
    // The custom roles start one above Qt::UserRole (256), so 257, 258 and 259 are the first
    // three.
    EXPECT_EQ(m_model.roleNames().value(257), "DescriptionRole");
    EXPECT_EQ(m_model.roleNames().value(258), "KeySequenceRole");
    EXPECT_EQ(m_model.roleNames().value(259), "MouseButtonsRole");
    std::tuple<int, char const*, char const*, char const*> const rows[] = {
        {0, "Help", "F1", "unused"},
        {2, "Main Menu", "Win L", "unused"},
        {7, "Zoom In", "+", "unused"},
        {15, "Alert acknowledge", "Ctrl+A", "unused"},
        {29, "Radar Range Down", "Ctrl+-", "unused"},
    };
    for (auto const& [row, description, keySequence, mouse] : rows) {
        EXPECT_EQ(text(row, ShortcutsModel::DescriptionRole), description);
        EXPECT_EQ(keys(row), keySequence);
        EXPECT_EQ(text(row, ShortcutsModel::MouseButtonsRole), mouse);
    }
    // dissable clears the row's key binding, and the row then reports the text "Disabled".
    ASSERT_TRUE(m_model.dissable(0));
    EXPECT_EQ(keys(0), "Disabled");
    // The model answers only its own roles, so even a filled row has no value under
    // Qt::DisplayRole.
    EXPECT_FALSE(m_model.index(0, 0).data(Qt::DisplayRole).isValid());
}

TEST_F(ShortcutsModelTest, WithoutAManagerEveryOperationFails)
{
    ShortcutsModel model;
    // With no manager the model has no rows, and each call below returns false instead of acting.
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_FALSE(model.resetToDefaults());
    EXPECT_FALSE(model.exportShortcuts({}, "set"));
    EXPECT_FALSE(model.importShortcuts("set"));
    EXPECT_FALSE(model.applyCapture());
    EXPECT_FALSE(model.applyCaptureMouse());
    EXPECT_FALSE(model.dissable(0));
    EXPECT_FALSE(model.dissableMouseHandler(0));
}

TEST_F(ShortcutsModelTest, CapturedCombinationIsConfirmedThenBound)
{
    QSignalSpy captured(&m_model, &ShortcutsModel::resultShortcutCaptureSignal);
    QSignalSpy changed(&m_model, &ShortcutsModel::dataChanged);
    EXPECT_FALSE(m_model.applyCapture()); // no capture row yet
    m_model.capture(7);
    // A modifier pressed alone is not a combination, so it ends no capture and raises no signal.
    QTest::keyClick(&m_window, Qt::Key_Shift, Qt::ShiftModifier);
    EXPECT_EQ(captured.count(), 0);
    // Alt with F1 completes the capture; the signal carries the row's description and the
    // combination's text.
    QTest::keyClick(&m_window, Qt::Key_F1, Qt::AltModifier);
    ASSERT_EQ(captured.count(), 1);
    EXPECT_EQ(captured[0], (QVariantList{"Zoom In", "Alt+F1"}));
    EXPECT_EQ(keys(7), "+"); // nothing bound before the confirmation

    // Applying binds Alt+F1 to row 7 and takes it from row 11, which held it, so dataChanged fires
    // twice, first for row 7 and then for row 11.
    ASSERT_TRUE(m_model.applyCapture());
    EXPECT_EQ(keys(7), "Alt+F1");
    EXPECT_EQ(keys(11), "Disabled"); // the day palette lost it at once
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed[0][0].value<QModelIndex>().row(), 7);
    EXPECT_EQ(changed[1][0].value<QModelIndex>().row(), 11);
    // The change is reported on column 1, not column 0.
    EXPECT_EQ(changed[0][0].value<QModelIndex>().column(), 1);

    // A cancelled capture keeps the stored one for the next apply.
    m_model.capture(8);
    // After the cancel, F12 raises no signal, and the next apply binds the Alt+F1 stored earlier
    // to row 8, taking it from row 7.
    m_model.cancelCapture();
    QTest::keyClick(&m_window, Qt::Key_F12);
    EXPECT_EQ(captured.count(), 1);
    ASSERT_TRUE(m_model.applyCapture());
    EXPECT_EQ(keys(8), "Alt+F1");
    EXPECT_EQ(keys(7), "Disabled");
}

TEST_F(ShortcutsModelTest, CapturedMouseButtonIsBoundAndClearedAlone)
{
    QSignalSpy captured(&m_model, &ShortcutsModel::resultMouseCaptureSignal);
    m_model.captureMouse(0);
    // A left-button press ends no capture; the back button does, giving the row's description and
    // "Back Button".
    QTest::mousePress(&m_window, Qt::LeftButton);
    QTest::mousePress(&m_window, Qt::BackButton);
    ASSERT_EQ(captured.count(), 1);
    EXPECT_EQ(captured[0], (QVariantList{"Help", "Back Button"}));
    ASSERT_TRUE(m_model.applyCaptureMouse());
    EXPECT_EQ(text(0, ShortcutsModel::MouseButtonsRole), "Back Button");
    // Clearing the keys leaves the mouse binding; only dissableMouseHandler clears it, back to
    // "unused".
    ASSERT_TRUE(m_model.dissable(0));
    EXPECT_EQ(text(0, ShortcutsModel::MouseButtonsRole), "Back Button");
    ASSERT_TRUE(m_model.dissableMouseHandler(0));
    EXPECT_EQ(text(0, ShortcutsModel::MouseButtonsRole), "unused");
    // Row 30 is one past the last of the 30 rows, and -1 is below the first, so both are refused.
    EXPECT_FALSE(m_model.dissableMouseHandler(30));
    EXPECT_FALSE(m_model.dissable(-1));
}

TEST_F(ShortcutsModelTest, ExportedSetImportsBackAsTheUsersBindings)
{
    QString const medium = mountMedium("usb1");
    // The mounted medium is the only folder a set may be exported to besides the sets folder.
    EXPECT_EQ(m_model.getListMedia(), QStringList{medium});
    // The export writes <name>.kbd with exactly the bytes of the user's own file.
    ASSERT_TRUE(m_model.exportShortcuts(medium, "bridge"));
    QByteArray const exported = readFile(medium + "/bridge.kbd");
    EXPECT_EQ(exported, readFile(userFile()));
    // An empty folder sends the set to ShortcutsModel::setsFolder(), as the listing below shows.
    ASSERT_TRUE(m_model.exportShortcuts(QString(), "bridge"));

    // The listing maps each set's full path to its name, so the two sets called bridge keep
    // separate entries.
    QVariantMap const sets = m_model.getListShortcutsOnMedia();
    EXPECT_EQ(sets, (QVariantMap{{ShortcutsModel::setsFolder() + "/bridge.kbd", "bridge"},
                                 {medium + "/bridge.kbd", "bridge"}}));

    ASSERT_TRUE(m_model.dissable(0));
    // The set of that name stays; the changed one is written beside it under a free name.
    ASSERT_TRUE(m_model.exportShortcuts(medium, "bridge"));
    // bridge.kbd is taken, so the changed set goes to bridge_2.kbd, and the report names that
    // file.
    EXPECT_EQ(m_model.exportReport(), "Export completed successfully. File: bridge_2.kbd");
    EXPECT_EQ(readFile(medium + "/bridge.kbd"), exported);
    EXPECT_EQ(readFile(medium + "/bridge_2.kbd"), readFile(userFile()));
    ASSERT_TRUE(m_model.resetToDefaults());
    EXPECT_EQ(keys(0), "F1");

    QSignalSpy reset(&m_model, &ShortcutsModel::modelReset);
    // An import resets the model once and writes the set over the user's file, so row 0 shows
    // "Disabled" again.
    ASSERT_TRUE(m_model.importShortcuts(medium + "/bridge_2.kbd"));
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(keys(0), "Disabled");
    EXPECT_EQ(readFile(userFile()), readFile(medium + "/bridge_2.kbd"));
}

TEST_F(ShortcutsModelTest, SetWithAWrongValueTypeIsRefusedAndTheBindingsStay)
{
    QString const medium = mountMedium("usb2");
    writeFile(medium + "/bad.kbd",
              R"({"items": [{"handler_id": 1, "key": "F1", "modifiers": 0, "mouse_buttons": 0}]})");
    ASSERT_TRUE(m_model.dissable(0));
    QByteArray const before = readFile(userFile());
    QSignalSpy reset(&m_model, &ShortcutsModel::modelReset);
    EXPECT_FALSE(m_model.importShortcuts(medium + "/bad.kbd"));
    // The model is still reset once on the refused import, yet it rebuilds the same 30 rows with
    // the earlier bindings, and the user file is unchanged.
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(m_model.rowCount(), 30);
    EXPECT_EQ(keys(0), "Disabled");
    EXPECT_EQ(keys(1), "F2");
    EXPECT_EQ(readFile(userFile()), before);
    EXPECT_EQ(loggedSince(velmora::logger::ERROR, "type must be number, but is string"), 1u);
}

TEST_F(ShortcutsModelTest, SetNamesStopAtTheirFirstDot)
{
    QString const medium = mountMedium("usb3");
    writeFile(medium + "/bridge.second.kbd", readFile(userFile()));
    writeFile(medium + "/.hidden.kbd", readFile(userFile()));
    writeFile(medium + "/notes.txt", "x");
    QDir().mkpath(medium + "/deeper");
    writeFile(medium + "/deeper/inner.kbd", readFile(userFile()));
    QVariantMap const sets = m_model.getListShortcutsOnMedia();
    // Only .kbd files lying directly on the medium are listed: the hidden one, the .txt file and
    // the one in the subfolder are left out, and "bridge.second.kbd" is named "bridge".
    EXPECT_EQ(sets, (QVariantMap{{medium + "/bridge.second.kbd", "bridge"}}));
}

TEST_F(ShortcutsModelTest, ExportGoesOnlyToAListedFolderUnderAPlainName)
{
    QString const medium = mountMedium("usb4");
    QString const elsewhere = root() + "/elsewhere";
    QDir().mkpath(elsewhere);
    // Refused are a folder that is not a medium, paths that leave the medium through "..", a
    // relative folder, and names that hold a separator, are empty, carry the extension or run to
    // 16 characters.
    std::pair<QString, QString> const refused[] = {
        {elsewhere, "set"},
        {medium + "/..", "set"},
        {medium + "/../../elsewhere", "set"},
        {medium, "../set"},
        {medium, "a/b"},
        {medium, ""},
        {medium, "set.kbd"},
        {medium, "sixteen_letters_"},
        {"relative", "set"},
    };
    for (auto const& [folder, name] : refused) {
        EXPECT_FALSE(m_model.exportShortcuts(folder, name)) << folder.toStdString() << " " << name.toStdString();
        EXPECT_EQ(m_model.exportReport(), "An error occurred while exporting the shortcut set.");
    }
    // No refused export left a file behind, not even in the folder above the medium that
    // "medium/.." points to.
    EXPECT_TRUE(QDir(elsewhere).isEmpty());
    EXPECT_EQ(QDir(root() + "/media").entryList(QDir::Files).size(), 0);
    // A trailing slash on the folder is accepted, as are non-Latin letters, digits, underscores
    // and hyphens in the name.
    EXPECT_TRUE(m_model.exportShortcuts(medium + "/", "Мостик_2-b"));
    EXPECT_TRUE(QFile::exists(medium + "/Мостик_2-b.kbd"));
}

// What lies on the medium under the set's name, or under the next names, stays as it is: a file of
// the officer's, a folder, a link to a file elsewhere (not written through). The set is written
// under the first free name, told to the officer, and the medium keeps no trace of the writing.
TEST_F(ShortcutsModelTest, AnExportNeverReplacesWhatIsOnTheMedium)
{
    QString const medium = mountMedium("usb6");
    QString const outside = root() + "/outside.txt";
    writeFile(outside, "not on the medium");
    writeFile(medium + "/bridge.kbd", "the officer's own set");
    QDir().mkpath(medium + "/bridge_2.kbd");
    // Links the medium entry to a file outside the medium.
    ASSERT_TRUE(QFile::link(outside, medium + "/bridge_3.kbd"));

    ASSERT_TRUE(m_model.exportShortcuts(medium, "bridge"));
    EXPECT_EQ(m_model.exportReport(), "Export completed successfully. File: bridge_4.kbd");
    EXPECT_EQ(readFile(medium + "/bridge.kbd"), "the officer's own set");
    EXPECT_TRUE(QFileInfo(medium + "/bridge_2.kbd").isDir());
    EXPECT_EQ(QFileInfo(medium + "/bridge_3.kbd").symLinkTarget(), outside);
    EXPECT_EQ(readFile(outside), "not on the medium");
    EXPECT_EQ(readFile(medium + "/bridge_4.kbd"), readFile(userFile()));
    // Listing hidden and system entries too shows that no temporary file is left beside the four.
    EXPECT_EQ(QDir(medium).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
              (QStringList{"bridge.kbd", "bridge_2.kbd", "bridge_3.kbd", "bridge_4.kbd"}));
}

TEST_F(ShortcutsModelTest, ImportReadsOnlyListedSets)
{
    QString const medium = mountMedium("usb5");
    QDir().mkpath(medium + "/deeper");
    QString const outside = root() + "/outside.kbd";
    QByteArray const set = readFile(userFile());
    writeFile(outside, set);
    writeFile(medium + "/deeper/inner.kbd", set);
    writeFile(medium + "/plain.json", set);
    QFile::link(outside, medium + "/link.kbd");
    // Refused are a file outside any medium, one in a subfolder, one without the .kbd extension, a
    // link, a missing file, a path climbing out through "..", a relative path and an empty one.
    QString const refused[] = {outside,
                               medium + "/deeper/inner.kbd",
                               medium + "/plain.json",
                               medium + "/link.kbd",
                               medium + "/missing.kbd",
                               medium + "/deeper/../../../outside.kbd",
                               "outside.kbd",
                               ""};
    QSignalSpy reset(&m_model, &ShortcutsModel::modelReset);
    for (QString const& path : refused)
        EXPECT_FALSE(m_model.importShortcuts(path)) << path.toStdString();
    EXPECT_EQ(reset.count(), 0);
    // Each refusal logs one warning, so the count equals the eight paths tried, and none reset the
    // model.
    EXPECT_EQ(loggedSince(velmora::logger::WARNING, "shortcut set import refused"), std::size(refused));

    writeFile(medium + "/good.kbd", set);
    // The path is resolved before it is checked, so "deeper/../good.kbd" counts as a set lying
    // directly on the medium.
    EXPECT_TRUE(m_model.importShortcuts(medium + "/deeper/../good.kbd"));
}

// A set on a medium is read as every file of a medium, with a cap fit for a set of bindings: one
// larger than any set (a million bindings), or with more bindings than there are commands, is
// refused whole before its bindings are taken, the reason is there for the page, and the officer's
// bindings and their file stay as they were.
TEST_F(ShortcutsModelTest, ASetTooLargeOrWithMoreBindingsThanCommandsIsRefused)
{
    QString const medium = mountMedium("usb6");
    ASSERT_TRUE(m_model.dissable(0));
    QByteArray const before = readFile(userFile());
    // Builds a set of the given number of identical bindings, each one a key number so that only
    // the count and the size can fail it.
    auto const set = [](int bindings) {
        QByteArray text = R"({"items": [)";
        for (int item = 0; item < bindings; ++item) {
            text += QByteArray(item == 0 ? "" : ",")
                    + R"({"handler_id": 1, "key": 65, "modifiers": 0, "mouse_buttons": 0})";
        }
        return text + "]}";
    };
    struct Case {
        char const* name;
        QByteArray content;
        QString reason;
    };
    QString const tooLarge = "the set is larger than 64 KB, more than a set of bindings takes";
    // crowded holds 34 bindings, one over the 33 commands; huge runs a million bindings past 64
    // KB; padded is one valid binding followed by 65536 spaces (64 << 10), so its size alone fails
    // it; an empty file cannot be parsed.
    std::vector<Case> const cases{
        {"crowded", set(34), "the set holds more bindings than there are commands (33)"},
        {"huge", set(1000000), tooLarge},
        {"padded", set(1) + QByteArray(64 << 10, ' '), tooLarge},
        {"empty", "", "the set is damaged"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(medium + "/" + c.name + ".kbd", c.content);
        EXPECT_FALSE(m_model.importShortcuts(medium + "/" + c.name + ".kbd"));
        EXPECT_EQ(m_model.importFailure(), c.reason);
        EXPECT_EQ(keys(0), "Disabled");
        EXPECT_EQ(keys(1), "F2");
        EXPECT_EQ(readFile(userFile()), before);
    }
    // Only crowded logs the binding count and only huge and padded log the size, so an empty file
    // logs neither.
    EXPECT_EQ(loggedSince(velmora::logger::ERROR, "34 bindings, more than the 33 commands there are"), 1u);
    EXPECT_EQ(loggedSince(velmora::logger::ERROR, "larger than such a file may be, not read"), 2u);

    // A set of every command, as the officer exports it, is still taken.
    writeFile(medium + "/whole.kbd", before);
    // The user's own file, a set of every binding as an export writes it, is taken, and a success
    // clears importFailure.
    EXPECT_TRUE(m_model.importShortcuts(medium + "/whole.kbd"));
    EXPECT_EQ(m_model.importFailure(), QString());
}

} // namespace
} // namespace shortcutstest
