// The chart objects page over the chart-object display model and a stand-in main scene: the
// preset row and its dialogs, the group boxes, the tree dialog's cancel, the viewing date; and
// the portrayal page's settings that depend on one another.

#include "SettingsPagesFixture.h"
#include "StandInScene.h"

#include "charts/ChartObjectsModel.h"
#include "charts/DisplayGroupsTreeModel.h"
#include "voyage/UKCManager.h"

#include <QDate>
#include <QRegularExpressionValidator>

namespace {

using velmora::ecs::gui::ChartObjectsModel;
using velmora::ecs::settings::ChartSettings;

// Builds a built-in preset file holding only a version and a display mode, with no groups.
QByteArray standardPreset(int mode)
{
    return QJsonDocument(QJsonObject{{"version", 1}, {"display_mode", mode}, {"display_groups", QJsonObject{}}})
        .toJson();
}

class ChartObjectsPageTest : public guitest::SettingsPagesFixture {
protected:
    // Writes the built-in presets Base, Standard and Full, then saves the user preset "Night"
    // before loading Standard. Every test therefore starts with a built-in shown and one user
    // preset available. The scene access sends "main" to m_main and any other name to m_overview.
    void SetUp() override
    {
        SettingsPagesFixture::SetUp();
        for (auto const& [name, mode] : {std::pair{"Base", 0}, {"Standard", 1}, {"Full", 2}}) {
            QFile file(m_root.path() + "/share/presets/" + name + ".json");
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(standardPreset(mode));
        }
        velmora::ecs::settings::ChartSceneUpdater::SceneAccess const access{
            [this]() -> velmora::ecs::gui::GuiShell* { return &m_gui; },
            [this](QString const& name) -> IScene* { return name == "main" ? &m_main : &m_overview; }};
        chart()->setSceneAccess(access);
        ASSERT_TRUE(chart()->loadSettings());
        ASSERT_TRUE(chart()->savePreset("Night"));
        ASSERT_TRUE(chart()->loadPreset("Standard"));
        m_model.setChartStoreAccess([this] { return chart(); });
        m_model.setSceneAccess(access);
        // The page QML reaches the model by this context name, so the name must be set before
        // openPage.
        harness.engine()->rootContext()->setContextProperty("ChartObjectsModel", &m_model);
    }
    void TearDown() override
    {
        // The page is deleted before the context property is cleared, so no live binding is left
        // reading the model once it is null.
        delete m_page;
        m_page = nullptr;
        harness.engine()->rootContext()->setContextProperty("ChartObjectsModel", nullptr);
        SettingsPagesFixture::TearDown();
    }

    QObject* openPage() { return createPage("OrvaneSettingsPages/ChartObjects.qml"); }
    QString presetShown() const { return child("comboBoxPreset")->property("currentText").toString(); }
    bool ticked(char const* name) const { return child(name)->property("checked").toBool(); }
    bool shown(char const* key) { return m_main.sim().isDisplayGroupVisible(key); }
    // Sets the index and then sends activated, as a user's pick does. Setting the index alone
    // would not load the preset. Fails the test if the model does not list the name.
    void choosePreset(QString const& name)
    {
        QObject* box = child("comboBoxPreset");
        int const index = m_model.getPresetsList().indexOf(name);
        ASSERT_GE(index, 0) << name.toStdString();
        box->setProperty("currentIndex", index);
        EXPECT_TRUE(QMetaObject::invokeMethod(box, "activated", Q_ARG(int, index)));
    }
    // Calls with two QVariant arguments when b is given and with none otherwise; a given alone is
    // not passed.
    void call(char const* function, QVariant const& a = {}, QVariant const& b = {})
    {
        if (!b.isNull())
            ASSERT_TRUE(QMetaObject::invokeMethod(m_page, function, Q_ARG(QVariant, a), Q_ARG(QVariant, b)));
        else
            ASSERT_TRUE(QMetaObject::invokeMethod(m_page, function));
    }

    testsupport::StandInGui m_gui;
    // The main scene, whose sim records which display groups are shown; shown() reads it.
    testsupport::StandInScene<> m_main;
    testsupport::StandInScene<> m_overview;
    ChartObjectsModel m_model{nullptr};
};

// A built-in preset fixes the Standard and Additional sections: their ticks stay readable (not
// greyed), a click changes nothing and says how to change them; a user preset opens them.
TEST_F(ChartObjectsPageTest, ABuiltInPresetLocksItsSectionsAndAUserPresetOpensThem)
{
    ASSERT_NE(openPage(), nullptr);
    EXPECT_EQ(presetShown(), "Standard");
    for (char const* name : {"buttonSave", "buttonDelete"})
        EXPECT_FALSE(enabled(name)) << name;
    for (char const* name : {"buttonSaveAs", "sectionStandard", "sectionAdditional", "sectionText", "sectionAio",
                             "sectionSubmergedObstacles", "sectionMore", "sectionViewingDate"})
        EXPECT_TRUE(enabled(name)) << name;
    EXPECT_EQ(child("groupSeabed")->property("opacity").toDouble(), 1.0);
    EXPECT_TRUE(child("presetFixedHint")->property("visible").toBool());
    // The visibility is recorded first, so the blocked click can be checked as leaving it
    // unchanged, whatever it was.
    bool const before = shown("viewing_group.34070");
    emitSignal(child("groupCables"), "clicked");
    EXPECT_EQ(shown("viewing_group.34070"), before);
    ASSERT_FALSE(notices().isEmpty());
    EXPECT_EQ(notices().last(),
              "A built-in preset fixes Standard and Additional: \"Save as...\" makes a preset of your own to change them.");

    choosePreset("Night");
    // Picking a preset in the page also stores it as the current preset setting.
    EXPECT_EQ(chart()->getSetting(ChartSettings::CHART_OBJECTS_CURRENT_PRESET).toString(), "Night");
    for (char const* name : {"buttonSave", "buttonDelete", "sectionStandard", "sectionAdditional"})
        EXPECT_TRUE(enabled(name)) << name;
    EXPECT_FALSE(child("presetFixedHint")->property("visible").toBool());
    emitSignal(child("groupCables"), "clicked");
    EXPECT_NE(shown("viewing_group.34070"), before);

    // Loading elsewhere moves the combo box along.
    ASSERT_TRUE(chart()->loadPreset("Full"));
    EXPECT_EQ(presetShown(), "Full");
    EXPECT_TRUE(child("presetFixedHint")->property("visible").toBool());
}

TEST_F(ChartObjectsPageTest, AGroupBoxSwitchesItsGroupsAndTicksAsTheSceneShows)
{
    ASSERT_NE(openPage(), nullptr);
    choosePreset("Night");
    EXPECT_FALSE(ticked("groupSoundings"));
    // Changing visibility through the model, not the page, must move the tick.
    ASSERT_TRUE(m_model.setDisplayGroupVisible("viewing_group.33010", true));
    EXPECT_TRUE(ticked("groupSoundings"));
    emitSignal(child("groupSoundings"), "clicked");
    EXPECT_FALSE(shown("viewing_group.33010"));
    EXPECT_FALSE(ticked("groupSoundings"));

    // Joined groups tick only while all are shown; a click inverts each.
    ASSERT_TRUE(m_main.sim().showDisplayGroup("viewing_group.31010", true));
    ASSERT_TRUE(m_main.sim().showDisplayGroup("viewing_group.31011", false));
    ASSERT_TRUE(m_model.setDisplayGroupVisible("viewing_group.31012", false));
    EXPECT_FALSE(ticked("groupAccuracy"));
    emitSignal(child("groupAccuracy"), "clicked");
    EXPECT_FALSE(shown("viewing_group.31010"));
    EXPECT_TRUE(shown("viewing_group.31011"));
    EXPECT_FALSE(ticked("groupAccuracy"));
}

TEST_F(ChartObjectsPageTest, SavingAnExistingNameAsksFirstAndTellsTheOutcome)
{
    ASSERT_NE(openPage(), nullptr);
    choosePreset("Night");
    // Changes the scene's display mode, so the saved preset can be checked for the new value of 2.
    m_main.sim().setOption(0, 2);
    emitSignal(child("buttonSave"), "clicked");
    QObject* overwrite = child("overwriteDialog");
    EXPECT_TRUE(overwrite->property("visible").toBool());
    EXPECT_EQ(overwrite->property("title").toString(), "Update display mode preset Night?");
    // The page content is disabled while the overwrite dialog is open, and nothing is announced
    // before the choice is made.
    EXPECT_FALSE(enabled("chartObjectsContent"));
    EXPECT_TRUE(notices().isEmpty());

    emitSignal(overwrite, "apply");
    EXPECT_FALSE(overwrite->property("visible").toBool());
    EXPECT_EQ(notices(), QStringList{"Display mode preset saved"});
    QJsonDocument saved;
    ASSERT_TRUE(chart()->readChartObjectsPreset("Night", saved));
    EXPECT_EQ(saved.object().value("display_mode").toInt(), 2);

    // A name the store refuses.
    call("savePreset", "a/b", true);
    EXPECT_EQ(notices().last(), "Error: can't save display mode preset");
}

TEST_F(ChartObjectsPageTest, TheNewPresetDialogTakesFifteenCharactersOfTheNameSetAndNoEmptyName)
{
    ASSERT_NE(openPage(), nullptr);
    emitSignal(child("buttonSaveAs"), "clicked");
    QObject* dialog = child("newPresetDialog");
    EXPECT_TRUE(dialog->property("visible").toBool());
    EXPECT_EQ(dialog->property("title").toString(), "New display mode preset:");
    // The list offers only user presets; the built-ins are not among the names.
    EXPECT_EQ(dialog->property("model").toStringList(), QStringList{"Night"});
    auto* validator = dialog->property("validator").value<QRegularExpressionValidator*>();
    ASSERT_NE(validator, nullptr);
    struct Case {
        QString text;
        bool accepted;
    };
    // Letters in any script, digits, underscore and hyphen pass, up to 15 characters. The 16th
    // character, a space, a slash and a dot are refused.
    for (Case c : {Case{"Night_watch-2", true}, Case{QString::fromUtf8("Ночь_ёЁ"), true}, Case{"fifteen_chars_x", true},
                   Case{"sixteen_chars_xx", false}, Case{"a b", false}, Case{"a/b", false}, Case{"a.b", false}}) {
        int position = 0;
        EXPECT_EQ(validator->validate(c.text, position) == QValidator::Acceptable, c.accepted) << c.text.toStdString();
    }

    // An empty name keeps the dialog open and saves nothing.
    emitSignal(dialog, "apply");
    EXPECT_TRUE(dialog->property("visible").toBool());
    EXPECT_TRUE(notices().isEmpty());

    dialog->setProperty("editText", "Harbour");
    emitSignal(dialog, "apply");
    EXPECT_FALSE(dialog->property("visible").toBool());
    // The entry is cleared on success, so the dialog opens empty next time.
    EXPECT_EQ(dialog->property("editText").toString(), "");
    EXPECT_EQ(notices(), QStringList{"Display mode preset saved"});
    EXPECT_TRUE(m_model.getPresetsList().contains("Harbour"));
    EXPECT_EQ(presetShown(), "Harbour");
}

TEST_F(ChartObjectsPageTest, DeletingTheShownPresetFallsBackToStandard)
{
    ASSERT_NE(openPage(), nullptr);
    choosePreset("Night");
    emitSignal(child("buttonDelete"), "clicked");
    QObject* dialog = child("deleteDialog");
    EXPECT_EQ(dialog->property("title").toString(), "Delete preset Night?");
    emitSignal(dialog, "apply");
    EXPECT_FALSE(dialog->property("visible").toBool());
    EXPECT_EQ(notices(), QStringList{"Display mode preset deleted"});
    // With the shown preset gone, the page falls back to Standard.
    EXPECT_EQ(presetShown(), "Standard");
    EXPECT_FALSE(m_model.getPresetsList().contains("Night"));

    // Standard is now shown, and a built-in cannot be deleted, so the same call reports an error.
    call("deleteShownPreset");
    EXPECT_EQ(notices().last(), "Error: can't delete preset");
}

TEST_F(ChartObjectsPageTest, CancellingTheTreeDialogPutsEveryGroupBack)
{
    // Group 33020 is shown before the dialog opens, so cancel must bring it back after a change
    // made in the scene while the dialog is open.
    ASSERT_TRUE(m_main.sim().showDisplayGroup("viewing_group.33020", true));
    ASSERT_NE(openPage(), nullptr);
    emitSignal(child("buttonCustomize"), "clicked");
    QObject* dialog = child("treeDialog");
    ASSERT_TRUE(dialog->property("visible").toBool());
    auto* tree = m_model.treeModel();
    ASSERT_GT(tree->rowCount(), 0);
    // The first tab's first row, then a change made elsewhere meanwhile.
    tree->onGroupCheckboxClicked(tree->index(0, 0));
    ASSERT_FALSE(shown("viewing_group.10000"));
    ASSERT_TRUE(m_main.sim().showDisplayGroup("viewing_group.33020", false));

    emitSignal(child("buttonTreeCancel"), "clicked");
    EXPECT_FALSE(dialog->property("visible").toBool());
    // Cancel restores each group to its state when the dialog opened, whether the dialog or the
    // scene changed it. The preset stays as it was.
    EXPECT_TRUE(shown("viewing_group.10000"));
    EXPECT_TRUE(shown("viewing_group.33020"));
    EXPECT_EQ(presetShown(), "Standard");

    // Saving from the dialog with a built-in shown asks for a new name.
    emitSignal(child("buttonCustomize"), "clicked");
    emitSignal(child("buttonTreeSave"), "clicked");
    EXPECT_TRUE(child("newPresetDialog")->property("visible").toBool());
    // The tree dialog is disabled while the name dialog is open over it.
    EXPECT_FALSE(enabled("treeDialog"));
}

TEST_F(ChartObjectsPageTest, ViewingDateModesStoreDayMonthYearTexts)
{
    ASSERT_NE(openPage(), nullptr);
    QObject* mode = child("comboBoxViewType");
    QObject* field = child("fieldViewingDate");
    QString const today = QDate::currentDate().toString("dd.MM.yyyy");

    // Mode 1 takes a single date and starts from today when none is set.
    mode->setProperty("currentIndex", 1);
    ASSERT_TRUE(QMetaObject::invokeMethod(mode, "activated", Q_ARG(int, 1)));
    EXPECT_EQ(chart()->getSetting(ChartSettings::CHART_OBJECTS_VIEW_TYPE).toInt(), 1);
    EXPECT_EQ(chart()->getSetting(ChartSettings::CHART_OBJECTS_VIEWING_DATE).toString(), today);
    field->setProperty("text", "05.03.2026");
    EXPECT_EQ(chart()->getSetting(ChartSettings::CHART_OBJECTS_VIEWING_DATE).toString(), "05.03.2026");

    // Mode 2 takes a range and fills both ends with today when it is chosen.
    mode->setProperty("currentIndex", 2);
    ASSERT_TRUE(QMetaObject::invokeMethod(mode, "activated", Q_ARG(int, 2)));
    EXPECT_EQ(field->property("text").toString(), today + " - " + today);
    field->setProperty("text", "01.02.2026 - 03.04.2026");
    EXPECT_EQ(chart()->getSetting(ChartSettings::CHART_OBJECTS_START_VIEWING_DATE).toString(), "01.02.2026");
    EXPECT_EQ(chart()->getSetting(ChartSettings::CHART_OBJECTS_END_VIEWING_DATE).toString(), "03.04.2026");
    // A text that is not two dates stores nothing.
    field->setProperty("text", "01.02.2026 - 03.04-2026");
    EXPECT_EQ(chart()->getSetting(ChartSettings::CHART_OBJECTS_END_VIEWING_DATE).toString(), "03.04.2026");
}

// The field shows the viewing dates in the officer's date format; the settings keep them
// day.month.year, as the chart scenes read them.
TEST_F(ChartObjectsPageTest, ViewingDatesShowInTheOfficersFormatAndAreStoredDayMonthYear)
{
    // Format 2 shows month before day. The stored "05.03.2026" (day 5, month 3) therefore appears
    // as "03.05.2026", and typing "12.24.2026" stores "24.12.2026".
    harness.common().setDateFormat(2);
    chart()->setSetting(ChartSettings::CHART_OBJECTS_VIEWING_DATE, "05.03.2026");
    ASSERT_NE(openPage(), nullptr);
    QObject* mode = child("comboBoxViewType");
    QObject* field = child("fieldViewingDate");
    mode->setProperty("currentIndex", 1);
    ASSERT_TRUE(QMetaObject::invokeMethod(mode, "activated", Q_ARG(int, 1)));
    EXPECT_EQ(field->property("text").toString(), "03.05.2026");
    field->setProperty("text", "12.24.2026");
    EXPECT_EQ(chart()->getSetting(ChartSettings::CHART_OBJECTS_VIEWING_DATE).toString(), "24.12.2026");

    mode->setProperty("currentIndex", 2);
    ASSERT_TRUE(QMetaObject::invokeMethod(mode, "activated", Q_ARG(int, 2)));
    // Both ends of a range are converted the same way: "02.01.2026" entered is stored as
    // "01.02.2026".
    field->setProperty("text", "02.01.2026 - 04.03.2026");
    EXPECT_EQ(chart()->getSetting(ChartSettings::CHART_OBJECTS_START_VIEWING_DATE).toString(), "01.02.2026");
    EXPECT_EQ(chart()->getSetting(ChartSettings::CHART_OBJECTS_END_VIEWING_DATE).toString(), "03.04.2026");
}

TEST_F(ChartObjectsPageTest, PortrayalRowsFollowTheStyleAndTheColourMode)
{
    // The portrayal page reads a UKC manager by context name. This one lives on the stack, so the
    // page is deleted before the test returns.
    velmora::ecs::UKCManager ukc{nullptr};
    harness.engine()->rootContext()->setContextProperty("UKCManager", &ukc);
    ASSERT_NE(createPage("OrvaneSettingsPages/Portrayal.qml"), nullptr);
    chart()->setSetting(ChartSettings::PORTRAYAL_STYLE, 0);
    chart()->setSetting(ChartSettings::COLOR_MODE, 0);
    EXPECT_TRUE(enabled("comboBoxBoundaries"));
    EXPECT_TRUE(enabled("comboBoxPaperChartSymbols"));
    EXPECT_TRUE(visible("fieldShallowContour"));
    EXPECT_TRUE(visible("fieldDeepContour"));

    // Both settings change together, so the test does not show which of them controls each row.
    chart()->setSetting(ChartSettings::PORTRAYAL_STYLE, 1);
    chart()->setSetting(ChartSettings::COLOR_MODE, 1);
    EXPECT_FALSE(enabled("comboBoxBoundaries"));
    EXPECT_FALSE(enabled("comboBoxPaperChartSymbols"));
    EXPECT_FALSE(visible("fieldShallowContour"));
    EXPECT_FALSE(visible("fieldDeepContour"));

    QObject* boundaries = child("comboBoxBoundaries");
    chart()->setSetting(ChartSettings::PORTRAYAL_STYLE, 0);
    // Picking the second entry of the boundaries box stores true for symbolised boundaries.
    ASSERT_TRUE(QMetaObject::invokeMethod(boundaries, "activated", Q_ARG(int, 1)));
    EXPECT_EQ(chart()->getSetting(ChartSettings::SYMBOLIZED_BOUNDARIES), QVariant(true));
    // The page is deleted before the manager is cleared and goes out of scope; TearDown then finds
    // m_page already null.
    delete m_page;
    m_page = nullptr;
    harness.engine()->rootContext()->setContextProperty("UKCManager", nullptr);
}

} // namespace
