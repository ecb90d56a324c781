// The chart-object display model over two stand-in engine scenes and a chart settings store:
// reading and switching display groups of the main scene by group string, the portrayal
// parameters named "PP_...", and the display name of the preset in force.

#include "ChartFixture.h"
#include "charts/ChartObjectsModel.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTranslator>

using velmora::ecs::gui::ChartObjectsModel;

namespace {

// Tests drive a ChartObjectsModel through two callbacks set in SetUp. One returns the chart
// settings store, or null when m_withStore is false. The other returns the GUI and a scene by
// name, so a test can cut a link by flipping a flag or replacing a scene pointer between calls. A
// QSignalSpy on displayGroupsVisibleChanged counts the model's notifications. Helpers read
// visibility and properties straight from the scenes' sim(), so each answer from the model is
// checked against real scene state. ChartObjectsPresetsTest reuses the fixture with preset files
// written and a user preset saved before Standard is loaded.
class ChartObjectsModelTest : public ChartFixture {
protected:
    void SetUp() override
    {
        ChartFixture::SetUp();
        m_model = std::make_unique<ChartObjectsModel>(nullptr);
        // The lambda reads m_withStore on every call, so a test that sets it false after SetUp
        // cuts the store at once without rebuilding the model.
        m_model->setChartStoreAccess([this] { return m_withStore ? m_settings.get() : nullptr; });
        // The scene lambda hands out whatever m_main holds at call time, so tests that reset or
        // replace m_main change what the model reaches.
        m_model->setSceneAccess(
            {[this]() -> velmora::ecs::gui::GuiBase* { return m_withGui ? &m_gui : nullptr; },
             [this](QString const& name) -> IScene* {
                 if (name == "main")
                     return m_main.get();
                 // Only "main" and "overview" resolve; any other name yields null.
                 return name == "overview" ? m_overview.get() : nullptr;
             }});
        // The spy is made after the model so it watches this model instance; each successful
        // switch or set is expected to add exactly one emission.
        m_changed = std::make_unique<QSignalSpy>(m_model.get(), &ChartObjectsModel::displayGroupsVisibleChanged);
    }
    void TearDown() override
    {
        // The spy goes first, then the model, both before the fixture's scenes and store that the
        // model reaches through its callbacks.
        m_changed.reset();
        m_model.reset();
        ChartFixture::TearDown();
    }

    bool shownOnMain(char const* key) const { return m_main->sim().isDisplayGroupVisible(key); }
    bool shownOnOverview(char const* key) const { return m_overview->sim().isDisplayGroupVisible(key); }
    // A failed ASSERT here returns only from this helper, not from the calling test; the key is
    // streamed into the message to show which group the scene rejected.
    void show(char const* key, bool visible) { ASSERT_TRUE(m_main->sim().showDisplayGroup(key, visible)) << key; }
    bool logged(std::string const& fragment) const { return m_logger->contains(velmora::logger::ERROR, fragment); }
    // Reads a main-scene property by numeric code; the no-store test expects it to stay an invalid
    // QVariant when nothing was written.
    QVariant mainProperty(int code) const
    {
        QVariant value;
        m_main->sim().getProperty(static_cast<PortrayalParameterScene>(code), value);
        return value;
    }

    bool m_withStore = true;
    std::unique_ptr<ChartObjectsModel> m_model;
    std::unique_ptr<QSignalSpy> m_changed;
};

// Each key is switched twice, so it ends in its starting state and the next case starts clean; the
// overview follows only keys marked overviewToo, e.g. texts.11 flips on both scenes while
// viewing_group.31030 flips on main only.
TEST_F(ChartObjectsModelTest, SwitchingOneGroupInvertsItOnTheMainSceneAndOnTheOverviewOnlyForItsGroups)
{
    struct Case {
        char const* key;
        bool overviewToo;
    };
    for (Case const& c : {Case{"viewing_group.31030", false}, Case{"viewing_group.33010", true},
                          Case{"texts.11", true}, Case{"texts.23", true}, Case{"viewing_group.27070", false}}) {
        SCOPED_TRACE(c.key);
        bool const before = shownOnMain(c.key);
        bool const overviewBefore = shownOnOverview(c.key);
        EXPECT_EQ(m_model->isDisplayGroupVisible(c.key), before);

        // Counting from the running total keeps the check per case, since earlier cases have
        // already emitted.
        int const emitted = m_changed->count();
        EXPECT_TRUE(m_model->switchDisplayGroup(c.key));
        EXPECT_EQ(m_changed->count(), emitted + 1);
        EXPECT_EQ(shownOnMain(c.key), !before);
        EXPECT_EQ(shownOnOverview(c.key), c.overviewToo ? !before : overviewBefore);
        EXPECT_EQ(m_model->isDisplayGroupVisible(c.key), !before);

        EXPECT_TRUE(m_model->switchDisplayGroup(c.key));
        EXPECT_EQ(shownOnMain(c.key), before);
        EXPECT_EQ(m_model->isDisplayGroupVisible(c.key), before);
    }
    EXPECT_TRUE(m_logger->lines().empty());
}

TEST_F(ChartObjectsModelTest, JoinedGroupsReadAsShownOnlyWhenAllAreAndSwitchEachOnItsOwn)
{
    QString const pair = "viewing_group.31010;viewing_group.31011";
    show("viewing_group.31010", true);
    show("viewing_group.31011", false);
    // With 31010 shown and 31011 hidden, one hidden member is enough to read the pair as hidden.
    EXPECT_FALSE(m_model->isDisplayGroupVisible(pair));

    // Switching inverts each member on its own, so 31010 ends hidden and 31011 shown rather than
    // both taking one value.
    EXPECT_TRUE(m_model->switchDisplayGroup(pair));
    EXPECT_FALSE(shownOnMain("viewing_group.31010"));
    EXPECT_TRUE(shownOnMain("viewing_group.31011"));
    EXPECT_EQ(m_changed->count(), 1);

    // Now both members are shown, so only at this point does the pair read as shown.
    show("viewing_group.31010", true);
    EXPECT_TRUE(m_model->isDisplayGroupVisible(pair));

    // Setting joined groups sets each of them, with one signal.
    EXPECT_TRUE(m_model->setDisplayGroupVisible(pair, false));
    EXPECT_FALSE(shownOnMain("viewing_group.31010"));
    EXPECT_FALSE(shownOnMain("viewing_group.31011"));
    EXPECT_EQ(m_changed->count(), 2);
    EXPECT_FALSE(m_model->isDisplayGroupVisible(pair));
    EXPECT_TRUE(m_logger->lines().empty());
}

TEST_F(ChartObjectsModelTest, AGroupTheSceneDoesNotKnowReadsAsHiddenAndLeavesTheOthersSwitched)
{
    show("viewing_group.31010", true);
    // 31010 is shown, so reading goes on to 99999, whose failed query makes the pair read hidden
    // and logs the failing name.
    EXPECT_FALSE(m_model->isDisplayGroupVisible("viewing_group.31010;viewing_group.99999"));
    EXPECT_TRUE(logged("failed to get display group visibility: viewing_group.99999"));

    // With the unknown group first, the switch still returns true, flips 31010 and emits once; the
    // unknown member is only logged.
    EXPECT_TRUE(m_model->switchDisplayGroup("viewing_group.99999;viewing_group.31010"));
    EXPECT_FALSE(shownOnMain("viewing_group.31010"));
    EXPECT_TRUE(logged(" failed to get display group visibility: viewing_group.99999"));
    EXPECT_EQ(m_changed->count(), 1);

    // A hidden group ends the reading before the unknown one is asked.
    std::size_t const lines = m_logger->lines().size();
    // 31010 was switched off above, so reading stops at it and the log does not grow.
    EXPECT_FALSE(m_model->isDisplayGroupVisible("viewing_group.31010;viewing_group.99999"));
    EXPECT_EQ(m_logger->lines().size(), lines);

    // Nothing named reads as hidden without asking the scene.
    EXPECT_FALSE(m_model->isDisplayGroupVisible(""));
    EXPECT_EQ(m_logger->lines().size(), lines);
}

// Each name is set true then false, so a name that kept its earlier value fails on the second
// pass; the value must land in the main-scene property paired with it in the table, e.g.
// PP_SafeDepthsShown in 35.
TEST_F(ChartObjectsModelTest, PortrayalParametersAreSetAndReadOnTheMainSceneOnly)
{
    struct Case {
        char const* name;
        int parameter;
    };
    for (Case const& c : {Case{"PP_DangerInShallowWaters", 10}, Case{"PP_SafeHazardsShown", 34},
                          Case{"PP_SafeDepthsShown", 35}, Case{"PP_UsePeriodicAttributes", 15},
                          Case{"PP_HighlightDateDependentObjects", 47}, Case{"PP_UseNationalAttributes", 48}}) {
        SCOPED_TRACE(c.name);
        for (bool const on : {true, false}) {
            int const emitted = m_changed->count();
            EXPECT_TRUE(m_model->setDisplayGroupVisible(c.name, on));
            EXPECT_EQ(m_changed->count(), emitted + 1);
            EXPECT_EQ(mainProperty(c.parameter), QVariant(on));
            EXPECT_EQ(m_model->isDisplayGroupVisible(c.name), on);
        }
    }
    // No portrayal parameter reaches the overview, and none is sent to main as a display group.
    EXPECT_TRUE(m_overview->sim().journal().calls("setProperty").empty());
    EXPECT_TRUE(m_main->sim().journal().calls("showDisplayGroup").empty());
    EXPECT_TRUE(m_logger->lines().empty());
}

TEST_F(ChartObjectsModelTest, ANameWithPPOutsideTheTableIsRefusedAndNotSplit)
{
    // The second name starts with PP_ and is looked up whole, not split at the semicolon, so it
    // matches nothing and the group after the semicolon stays hidden.
    for (char const* name : {"PP_Unknown", "PP_SafeDepthsShown;viewing_group.31030"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(m_model->setDisplayGroupVisible(name, true));
        EXPECT_FALSE(m_model->isDisplayGroupVisible(name));
    }
    EXPECT_TRUE(logged("no pp parameter"));
    EXPECT_EQ(m_changed->count(), 0);
    EXPECT_FALSE(shownOnMain("viewing_group.31030"));
    EXPECT_TRUE(m_main->sim().journal().calls("setProperty").empty());

    // Switching knows no portrayal parameters: the name goes to the group query.
    EXPECT_TRUE(m_model->switchDisplayGroup("PP_SafeDepthsShown"));
    EXPECT_TRUE(logged(" failed to get display group visibility: PP_SafeDepthsShown"));
    EXPECT_TRUE(m_main->sim().journal().calls("setProperty").empty());
}

TEST_F(ChartObjectsModelTest, MissingLinksAreLoggedAndChangeNothing)
{
    struct Case {
        char const* what;
        std::function<void()> breakIt;
        char const* readMessage;
        char const* switchMessage;
    };
    // Each case breaks one link: the GUI flag, the main scene pointer, or a main scene built
    // around a null engine scene; read and switch word the last failure differently, hence two
    // message columns.
    Case const cases[] = {
        {"gui", [this] { m_withGui = false; }, "gui is nullptr", "gui is nullptr"},
        {"main scene", [this] { m_main.reset(); }, "main scene is nullptr", "main scene is nullptr"},
        {"engine scene", [this] { m_main = std::make_unique<TestScene>(nullptr); }, "sdk scene is nullptr",
         "sdkScene is nullptr"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        // Both links are restored before one is broken, so a case never inherits the previous
        // case's break.
        m_main = std::make_unique<TestScene>();
        m_withGui = true;
        c.breakIt();
        // A fresh logger per case, installed as the global LOG sink, lets logged() see only this
        // case's lines.
        m_logger = std::make_shared<CapturingLogger>();
        velmora::logger::LOG::m_logger = m_logger;
        EXPECT_FALSE(m_model->isDisplayGroupVisible("viewing_group.31010"));
        EXPECT_TRUE(logged(c.readMessage));
        EXPECT_FALSE(m_model->switchDisplayGroup("viewing_group.31010"));
        EXPECT_FALSE(m_model->setDisplayGroupVisible("viewing_group.31010", false));
        EXPECT_TRUE(logged(c.switchMessage));
        // A portrayal parameter cannot be read either once a link is missing.
        EXPECT_FALSE(m_model->isDisplayGroupVisible("PP_SafeDepthsShown"));
    }
    // No case emitted a change or touched the overview.
    EXPECT_EQ(m_changed->count(), 0);
    EXPECT_TRUE(m_overview->sim().journal().calls("showDisplayGroup").empty());
}

TEST_F(ChartObjectsModelTest, WithoutAChartStoreNothingIsSwitchedAndNothingLogged)
{
    m_withStore = false;
    show("viewing_group.31010", true);
    // Every write is refused without a store, including the PP_ path.
    EXPECT_FALSE(m_model->switchDisplayGroup("viewing_group.31010"));
    EXPECT_FALSE(m_model->setDisplayGroupVisible("viewing_group.31010", false));
    EXPECT_FALSE(m_model->setDisplayGroupVisible("PP_SafeDepthsShown", true));
    EXPECT_TRUE(shownOnMain("viewing_group.31010"));
    // Property 35 is where the PP_SafeDepthsShown case wrote above; here it is never written.
    EXPECT_FALSE(mainProperty(35).isValid());
    EXPECT_EQ(m_changed->count(), 0);
    // Reading needs the scene only.
    EXPECT_TRUE(m_model->isDisplayGroupVisible("viewing_group.31010"));
    // Without a store the current preset reads as an empty string.
    EXPECT_EQ(m_model->getCurrentPreset(), QString());
    // Refusal without a store is silent, unlike the missing scene links.
    EXPECT_TRUE(m_logger->lines().empty());
}

// Translates the built-in preset names of the model's own context.
class PresetNamesTranslator : public QTranslator {
public:
    // Only the three built-in names in the model's own context are wrapped in angle brackets, e.g.
    // Standard becomes <Standard>; anything else returns an empty string, which Qt treats as no
    // translation, so the source text is kept.
    QString translate(char const* context, char const* source, char const*, int) const override
    {
        if (QByteArray(context) != "velmora::ecs::gui::ChartObjectsModel")
            return {};
        return QStringList{"Base", "Standard", "Full"}.contains(source) ? QString("<%1>").arg(source) : QString();
    }
    bool isEmpty() const override { return false; }
};

TEST_F(ChartObjectsModelTest, TheCurrentPresetIsShownUnderItsDisplayName)
{
    PresetNamesTranslator translator;
    // The translator is installed only while the model is built, yet the model still shows
    // translated names afterwards, so display names are fixed at construction; m_model, built
    // without it, shows stored names unchanged.
    ASSERT_TRUE(QCoreApplication::installTranslator(&translator));
    ChartObjectsModel translated(nullptr);
    QCoreApplication::removeTranslator(&translator);
    translated.setChartStoreAccess([this] { return m_settings.get(); });

    struct Case {
        char const* stored;
        char const* shown;
        char const* shownUntranslated;
    };
    // Only an exact built-in name gets its display name; a user name and the lowercase "standard"
    // pass through unchanged.
    for (Case const& c : {Case{"Standard", "<Standard>", "Standard"}, Case{"Full", "<Full>", "Full"},
                          Case{"Base", "<Base>", "Base"}, Case{"My night watch", "My night watch", "My night watch"},
                          Case{"standard", "standard", "standard"}}) {
        SCOPED_TRACE(c.stored);
        m_settings->setSetting(ChartSettings::CHART_OBJECTS_CURRENT_PRESET, c.stored, false);
        EXPECT_EQ(translated.getCurrentPreset(), c.shown);
        EXPECT_EQ(m_model->getCurrentPreset(), c.shownUntranslated);
    }
}

} // namespace

namespace {

class ChartObjectsPresetsTest : public ChartObjectsModelTest {
protected:
    void SetUp() override
    {
        ChartObjectsModelTest::SetUp();
        // Writes the built-in preset files, loads settings, saves the current state as the user
        // preset Night and then loads Standard, so each test starts with four presets and Standard
        // in force.
        writeStandardPresets();
        ASSERT_TRUE(m_settings->loadSettings());
        ASSERT_TRUE(m_settings->savePreset("Night"));
        ASSERT_TRUE(m_settings->loadPreset("Standard"));
    }
    // Reads the stored name, which holds the built-in's own name, not its display name.
    QString currentPreset() const
    {
        return m_settings->getSetting(ChartSettings::CHART_OBJECTS_CURRENT_PRESET).toString();
    }
};

TEST_F(ChartObjectsPresetsTest, BuiltInsAreListedUnderTheirDisplayNamesAndOnlyUserPresetsAreEditable)
{
    PresetNamesTranslator translator;
    ASSERT_TRUE(QCoreApplication::installTranslator(&translator));
    ChartObjectsModel translated(nullptr);
    QCoreApplication::removeTranslator(&translator);
    translated.setChartStoreAccess([this] { return m_settings.get(); });
    translated.setSceneAccess({[this]() -> velmora::ecs::gui::GuiBase* { return &m_gui; },
                               [this](QString const& name) -> IScene* {
                                   return name == "main" ? m_main.get() : m_overview.get();
                               }});

    // Built-ins appear under their display names in the order of the stored names Base, Full,
    // Night, Standard.
    EXPECT_EQ(translated.getPresetsList(), (QStringList{"<Base>", "<Full>", "Night", "<Standard>"}));
    EXPECT_EQ(translated.getEditableChartObjectsPresetsList(), QStringList{"Night"});
    struct Case {
        char const* shown;
        bool editable;
    };
    // Lowercase "full" names no built-in by either name, so it counts as editable.
    for (Case const& c : {Case{"<Standard>", false}, Case{"<Base>", false}, Case{"Night", true},
                          // The built-in's own name is not what the model shows, but it names the built-in too.
                          Case{"Full", false}, Case{"full", true}}) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(translated.isPresetEditable(c.shown), c.editable);
    }

    // A display name loads the built-in behind it.
    EXPECT_TRUE(translated.loadPreset("<Full>"));
    EXPECT_EQ(currentPreset(), "Full");
    EXPECT_EQ(translated.getCurrentPreset(), "<Full>");
    QVariant mode;
    // Loading reaches the main scene: option 0 reads back 2 afterwards.
    ASSERT_TRUE(m_main->sim().getOption(0, mode));
    EXPECT_EQ(mode, QVariant(2));
    // An unknown display name fails and leaves the stored current preset at Full.
    EXPECT_FALSE(translated.loadPreset("<Nothing>"));
    EXPECT_EQ(currentPreset(), "Full");
}

TEST_F(ChartObjectsPresetsTest, DeletingAUserPresetLoadsStandardAndAnUnknownNameLoadsNothing)
{
    ASSERT_TRUE(m_model->loadPreset("Night"));
    QSignalSpy changed(m_settings.get(), &ChartSettings::settingChanged);
    QSignalSpy listChanged(m_settings.get(), &ChartSettings::presetsListChanged);

    // Deleting the preset in force removes its file, emits presetsListChanged once and makes
    // Standard current, with CHART_OBJECTS_CURRENT_PRESET the last setting changed.
    EXPECT_TRUE(m_model->deletePreset("Night"));
    EXPECT_FALSE(QFile::exists(configFolder() + "presets/Night.json"));
    EXPECT_EQ(m_model->getPresetsList(), (QStringList{"Base", "Full", "Standard"}));
    EXPECT_EQ(listChanged.count(), 1);
    EXPECT_EQ(currentPreset(), "Standard");
    EXPECT_EQ(m_model->getCurrentPreset(), "Standard");
    ASSERT_FALSE(changed.isEmpty());
    EXPECT_EQ(changed.last().at(0).value<ChartSettings::E_ChartSettings>(),
              ChartSettings::CHART_OBJECTS_CURRENT_PRESET);

    // Counting setOption calls shows that none of the refused deletions below loads a preset.
    std::size_t const modeCalls = m_main->sim().journal().calls("setOption").size();
    changed.clear();
    // Night is already gone, Standard is built-in and Nowhere never existed; each is refused, and
    // Standard's file stays in place.
    for (char const* name : {"Night", "Standard", "Nowhere"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(m_model->deletePreset(name));
    }
    EXPECT_EQ(m_main->sim().journal().calls("setOption").size(), modeCalls);
    EXPECT_TRUE(changed.isEmpty());
    EXPECT_TRUE(QFile::exists(standardFolder() + "Standard.json"));
}

TEST_F(ChartObjectsPresetsTest, WithoutAChartStorePresetsAreEmptyAndNothingLoads)
{
    // The store is cut after SetUp, so the files still exist and only the model's access to them
    // is gone.
    m_withStore = false;
    EXPECT_TRUE(m_model->getPresetsList().isEmpty());
    EXPECT_TRUE(m_model->getEditableChartObjectsPresetsList().isEmpty());
    EXPECT_FALSE(m_model->isPresetEditable("Night"));
    EXPECT_FALSE(m_model->loadPreset("Full"));
    EXPECT_FALSE(m_model->deletePreset("Night"));
    // Night, saved in SetUp, survives the refused deletion.
    EXPECT_TRUE(QFile::exists(configFolder() + "presets/Night.json"));
}

} // namespace
