// The shortcuts settings page on the shortcuts model: table, capture and confirmation dialogs,
// factory reset, export and import dialogs and the texts they show.

#include "HarnessTest.h"

#include "gui/ShortcutHandlersBuilder.h"
#include "gui/ShortcutsManager.h"
#include "gui/ShortcutsModel.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

using velmora::ecs::gui::ShortcutsManager;
using velmora::ecs::gui::ShortcutsModel;
using velmora::ecs::gui::ShortcutTourHandlersBuilder;

// Creates the Shortcuts.qml page on its own with a stand-alone settings model; each message the
// page sends through showInfo is counted by m_info.
class ShortcutsPageTest : public guitest::HarnessTest {
protected:
    void SetUp() override
    {
        HarnessTest::SetUp();
        // Media and the installation's sets folder lie in the test's folder; without a settings
        // owner the bindings live in memory only, so every change reports a failed save.
        qputenv("ECS_SYSTEM_ROOT", QFile::encodeName(m_root.path()));
        ShortcutTourHandlersBuilder const builder;
        m_manager.setHandlers(builder.construct(velmora::ecs::gui::defaultShortcutsConfig()));
        m_model.initialize(&m_manager);
        QQmlContext* context = harness.engine()->rootContext();
        context->setContextProperty("ShortcutsModel", &m_model);
        // The settings menu as the page sees it.
        QQmlComponent settingsMenu(harness.engine());
        // A minimal QML object with only a showInfo signal is enough for the page, and the spy
        // records every text it sends.
        settingsMenu.setData("import QtQml 2.15\nQtObject { signal showInfo(string text) }", QUrl());
        m_settingsModel.reset(settingsMenu.create());
        ASSERT_NE(m_settingsModel, nullptr);
        // The spy connects by the old-style SIGNAL string, so the signal must match
        // showInfo(QString) exactly or nothing is counted.
        m_info = std::make_unique<QSignalSpy>(m_settingsModel.get(), SIGNAL(showInfo(QString)));
        context->setContextProperty("SettingsModel", m_settingsModel.get());
        m_page = harness.create("qrc:/common/qml/Settings/OrvaneSettingsPages/Shortcuts.qml",
                                {{"width", 600}, {"height", 500}});
        ASSERT_NE(m_page, nullptr);
    }
    // The page is deleted while the environment variable and harness still exist, and only then is
    // the variable unset and the base torn down.
    void TearDown() override
    {
        delete m_page;
        qunsetenv("ECS_SYSTEM_ROOT");
        HarnessTest::TearDown();
    }

    QObject* child(char const* name) const { return m_page->findChild<QObject*>(name); }
    bool visible(char const* name) const { return child(name)->property("visible").toBool(); }
    // Invokes a signal by name with no arguments, as a dialog's button would; a missing signal
    // fails the test and names it.
    static void emitSignal(QObject* object, char const* signal)
    {
        EXPECT_TRUE(QMetaObject::invokeMethod(object, signal)) << signal;
    }
    // Calls the page's startCapture function with the row and whether a mouse button is captured;
    // its return value is ignored.
    void startCapture(int row, bool mouse)
    {
        QVariant unused;
        EXPECT_TRUE(QMetaObject::invokeMethod(m_page, "startCapture", Q_RETURN_ARG(QVariant, unused),
                                              Q_ARG(QVariant, row), Q_ARG(QVariant, mouse)));
    }
    // Clicks at the button's centre in scene coordinates; a missing button stops the helper before
    // the click.
    void clickButton(char const* name)
    {
        auto* button = qobject_cast<QQuickItem*>(child(name));
        ASSERT_NE(button, nullptr) << name;
        QTest::mouseClick(harness.view(), Qt::LeftButton, Qt::NoModifier,
                          button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
    }

    testsupport::TempDir m_root;
    ShortcutsManager m_manager{nullptr, "page.json", std::make_shared<ShortcutTourHandlersBuilder>()};
    ShortcutsModel m_model;
    // The QML-made settings model is owned here; m_info is declared after it, so the spy is
    // destroyed before the object it watches.
    std::unique_ptr<QObject> m_settingsModel;
    std::unique_ptr<QSignalSpy> m_info;
    QObject* m_page = nullptr;
};

// The table lists 30 commands in three columns, with column titles read back through the table's
// getColumn function.
TEST_F(ShortcutsPageTest, TableShowsTheActionsAndTheBarItsThreeButtons)
{
    QObject* table = child("ShortcutsTable");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->property("rowCount").toInt(), 30);
    EXPECT_EQ(table->property("columnCount").toInt(), 3);
    QStringList titles;
    for (int column = 0; column < 3; ++column) {
        QVariant tableColumn;
        QMetaObject::invokeMethod(table, "getColumn", Q_RETURN_ARG(QVariant, tableColumn), Q_ARG(QVariant, column));
        titles << tableColumn.value<QObject*>()->property("title").toString();
    }
    EXPECT_EQ(titles, (QStringList{"COMMAND", "SHORTCUT", "MOUSE"}));
    EXPECT_EQ(child("importButton")->property("text"), "Import");
    EXPECT_EQ(child("exportButton")->property("text"), "Export");
    EXPECT_EQ(child("resetButton")->property("text"), "Restore to factory");
}

TEST_F(ShortcutsPageTest, CaptureAsksForConfirmationWithTheCapturedBinding)
{
    // Each case gives the row to capture, whether a mouse button is captured, the expected
    // confirmation title and the expected message.
    struct Case {
        int row;
        bool mouse;
        char const* title;
        char const* result;
    };
    Case const cases[] = {
        {7, false, "Do you want to apply to 'Zoom In' a shortcut: 'Alt+F1'?", "Error when assigning a new shortcut"},
        {0, true, "Do you want to apply to 'Help' a mouse button: 'Back Button'?",
         "Error when assigning a new mouse buttons shortcut"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.title);
        startCapture(c.row, c.mouse);
        EXPECT_TRUE(visible("captureDialog"));
        EXPECT_EQ(child("captureDialog")->property("title").toString(),
                  c.mouse ? "Press the required mouse button..." : "Press the required shortcut...");
        // The capture is handed straight to the model, not sent as a real key or mouse event, so
        // the dialogs react to the model alone.
        if (c.mouse)
            m_model.onMouseCapture(Qt::BackButton);
        else
            m_model.onCapture(Qt::Key_F1, Qt::AltModifier);
        EXPECT_TRUE(testsupport::waitFor([&] { return !visible("captureDialog"); }, "capture dialog closed"));
        ASSERT_TRUE(visible("confirmDialog"));
        EXPECT_EQ(child("confirmDialog")->property("title").toString(), c.title);
        emitSignal(child("confirmDialog"), "apply");
        // Exactly one message must arrive per case; takeFirst removes it so the next case counts
        // from zero again.
        ASSERT_EQ(m_info->count(), 1);
        EXPECT_EQ(m_info->takeFirst()[0].toString(), c.result); // nothing can be saved here
    }
    // Both new bindings stay in memory even though each save reported an error.
    EXPECT_EQ(m_model.index(7, 0).data(ShortcutsModel::KeySequenceRole).toString(), "Alt+F1");
    EXPECT_EQ(m_model.index(0, 0).data(ShortcutsModel::MouseButtonsRole).toString(), "Back Button");
}

TEST_F(ShortcutsPageTest, ClearInTheCaptureDialogClearsTheRow)
{
    startCapture(0, false);
    // Applying the capture dialog with nothing captured clears the row, which then shows
    // "Disabled".
    emitSignal(child("captureDialog"), "apply");
    ASSERT_EQ(m_info->count(), 1);
    EXPECT_EQ((*m_info)[0][0].toString(), "An error occurred while clearing the shortcut command");
    EXPECT_EQ(m_model.index(0, 0).data(ShortcutsModel::KeySequenceRole).toString(), "Disabled");
}

TEST_F(ShortcutsPageTest, RestoreToFactoryAsksFirst)
{
    clickButton("resetButton");
    ASSERT_TRUE(visible("resetDialog"));
    EXPECT_EQ(child("resetDialog")->property("title").toString(), "Do you want to reset to factory settings?");
    emitSignal(child("resetDialog"), "apply");
    ASSERT_EQ(m_info->count(), 1);
    EXPECT_EQ((*m_info)[0][0].toString(), "Error restoring to factory settings");
}

TEST_F(ShortcutsPageTest, ExportNeedsANameAndImportOffersTheExportedSet)
{
    // The medium is made under the temporary root before the dialog opens, so it is the only entry
    // the export dialog offers.
    QString const medium = m_root.path() + "/media/usb";
    QDir().mkpath(medium);
    clickButton("exportButton");
    QObject* exportDialog = child("exportDialog");
    ASSERT_TRUE(visible("exportDialog"));
    EXPECT_EQ(exportDialog->property("model").toStringList(), QStringList{medium});
    EXPECT_EQ(exportDialog->property("editText").toString(), "");
    // With an empty name the dialog stays open and no message is sent.
    emitSignal(exportDialog, "apply");
    EXPECT_TRUE(visible("exportDialog"));
    EXPECT_EQ(m_info->count(), 0);
    exportDialog->setProperty("editText", "bridge");
    emitSignal(exportDialog, "apply");
    ASSERT_EQ(m_info->count(), 1);
    EXPECT_EQ(m_info->takeFirst()[0].toString(), "Export completed successfully. File: bridge.kbd");
    QFile first(medium + "/bridge.kbd");
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    QByteArray const firstSet = first.readAll();
    first.close();

    // A second set of the same name is written beside the first, under the name the officer reads.
    EXPECT_FALSE(m_model.dissable(0)); // cleared; only its save fails here
    clickButton("exportButton");
    exportDialog->setProperty("editText", "bridge");
    emitSignal(exportDialog, "apply");
    ASSERT_EQ(m_info->count(), 1);
    EXPECT_EQ(m_info->takeFirst()[0].toString(), "Export completed successfully. File: bridge_2.kbd");
    // The first file is read again to prove the second export did not overwrite it.
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    EXPECT_EQ(first.readAll(), firstSet);
    QFile second(medium + "/bridge_2.kbd");
    ASSERT_TRUE(second.open(QIODevice::ReadOnly));
    EXPECT_NE(second.readAll(), firstSet);

    clickButton("importButton");
    QObject* importDialog = child("importDialog");
    ASSERT_TRUE(visible("importDialog"));
    // The import dialog's current entry is the set named "bridge", shown without its extension.
    EXPECT_EQ(importDialog->property("currentText").toString(), "bridge");
    emitSignal(importDialog, "apply");
    ASSERT_EQ(m_info->count(), 1);
    // The set was read; only saving it as the user's file fails here.
    EXPECT_EQ((*m_info)[0][0].toString(), "An error occurred while importing the shortcut set");
}

// A set refused on its reading is told with its reason, and the bindings stay as they were.
TEST_F(ShortcutsPageTest, ARefusedSetIsToldWithItsReason)
{
    QString const medium = m_root.path() + "/media/usb";
    QDir().mkpath(medium);
    // The set repeats one binding 34 times, more than the 33 commands the refusal names.
    QByteArray set = R"({"items": [)";
    for (int item = 0; item < 34; ++item)
        set += QByteArray(item == 0 ? "" : ",") + R"({"handler_id": 1, "key": 65, "modifiers": 0, "mouse_buttons": 0})";
    set += "]}";
    QFile file(medium + "/crowded.kbd");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(set);
    file.close();

    clickButton("importButton");
    QObject* importDialog = child("importDialog");
    ASSERT_TRUE(visible("importDialog"));
    EXPECT_EQ(importDialog->property("currentText").toString(), "crowded");
    // Only one message is expected; row 0 still shows "F1", so the refused set changed no binding.
    emitSignal(importDialog, "apply");
    ASSERT_EQ(m_info->count(), 1);
    EXPECT_EQ((*m_info)[0][0].toString(),
              "The shortcut set was not imported: the set holds more bindings than there are commands (33)");
    EXPECT_EQ(m_model.index(0, 0).data(ShortcutsModel::KeySequenceRole).toString(), "F1");
}

} // namespace
