// The three target settings pages: every page loads without a warning, distances are entered in
// the operator's unit and stored in nautical miles, TCPA in minutes and stored in seconds, and the
// capacity limits stay within what the target watch is built for.

#include "SettingsPagesFixture.h"

#include "vessel/TargetsTableModel.h"
#include "vessel/TargetsTableProxyModel.h"
#include "settings/TargetsSettings.h"

#include "SimChartEngine.h"

#include <QuickItems.h>

#include <QQmlProperty>
#include <QTest>

namespace {

using velmora::ecs::settings::EcsSettings;
using velmora::ecs::settings::TargetsSettings;

// Fixture for the target pages and the targets table. Beyond the settings fixture, it puts the
// help methods into the root context. On demand it provides a simulated chart engine installed in
// the App singleton and a table model of its own; TearDown takes all of these back out.
class TargetPagesTest : public guitest::SettingsPagesFixture {
protected:
    void SetUp() override
    {
        SettingsPagesFixture::SetUp();
        m_help = harness.create(QStringLiteral("qrc:/common/qml/Settings/Other/HelpMethods.qml"), {});
        ASSERT_NE(m_help, nullptr);
        // The pages look up the help methods by this context name, so it must be set before any
        // page is created.
        harness.engine()->rootContext()->setContextProperty("helpMethods", m_help);
    }
    void TearDown() override
    {
        // The page is deleted before the context names are cleared, so no live binding on it reads
        // a table model that is about to be nulled and destroyed.
        delete m_page;
        m_page = nullptr;
        QQmlContext* context = harness.engine()->rootContext();
        if (m_table) {
            // Both table names are cleared before the model is reset, so the root context keeps no
            // pointer into the destroyed model.
            context->setContextProperty("TargetsTableProxyModel", nullptr);
            context->setContextProperty("TargetsTableModel", nullptr);
            m_table.reset();
        }
        // Only when engine() installed a manager is the App singleton given an empty one back, so
        // later tests do not list this test's targets.
        if (m_sdk)
            velmora::ecs::App::GetInstance()->setSdkManager({});
        context->setContextProperty("helpMethods", nullptr);
        delete m_help;
        SettingsPagesFixture::TearDown();
    }
    // A stand-in chart engine for the table to list; its targets are added before the table opens.
    sim::SimSdkManager& engine()
    {
        // The manager is created and installed in the App singleton only once per test; later
        // calls return the same one, so targets added in several steps all land in one engine.
        if (!m_sdk) {
            m_sdk = std::make_shared<sim::SimSdkManager>();
            velmora::ecs::App::GetInstance()->setSdkManager(m_sdk);
        }
        return *m_sdk;
    }
    // The targets table widget over a table model of the test's own.
    void openTable(int height = 400, int width = 1400)
    {
        // Called for its side effect: the App singleton has an engine, with any targets already
        // added, before the model is built and initialised.
        engine();
        m_table = std::make_unique<velmora::ecs::gui::TargetsTableModel>(nullptr);
        QQmlContext* context = harness.engine()->rootContext();
        context->setContextProperty("TargetsTableModel", m_table.get());
        // initialize gets the root context after the model is set into it, so the QML widget
        // created next finds the model under its name.
        m_table->initialize(context);
        m_page = harness.create(QStringLiteral("qrc:/common/qml/TargetsTable/TargetsTableWidget.qml"),
                                {{"width", width}, {"height", height}});
        ASSERT_NE(m_page, nullptr);
    }
    // The texts shown under an item once one of them is `expected`.
    QStringList textsUnder(char const* name, char const* expected)
    {
        QStringList texts;
        // The std::function is captured by reference so the lambda can call itself, walking the
        // whole subtree depth first. Items without a text property add empty strings.
        std::function<void(QQuickItem*)> collect = [&](QQuickItem* under) {
            for (QQuickItem* item : under->childItems()) {
                texts << item->property("text").toString();
                collect(item);
            }
        };
        // The subtree is collected afresh on each try because list delegates appear only as the
        // view lays them out. EXPECT rather than ASSERT lets the caller go on with whatever was
        // last collected.
        EXPECT_TRUE(testsupport::waitFor(
            [&] {
                texts.clear();
                collect(qobject_cast<QQuickItem*>(child(name)));
                return texts.contains(expected);
            },
            expected));
        return texts;
    }
    // The targets settings object owned by the fixture's settings owner; the pages write into it.
    TargetsSettings* targets() const { return m_owner->targetsSettings(); }
    void enter(char const* box, char const* text)
    {
        // Calls the box's QML commitText with the text as a QVariant string, as if the operator
        // had confirmed that entry.
        QMetaObject::invokeMethod(child(box), "commitText", Q_ARG(QVariant, QString::fromLatin1(text)));
    }

    // The texts of the table's rows once a row shows `expected` (the list makes its rows when it
    // is laid out).
    QStringList tableTexts(char const* expected) { return textsUnder("TargetsTable", expected); }

    // Created in SetUp from QML and deleted in TearDown after its context name is cleared.
    QObject* m_help = nullptr;
    // Empty until engine() is first called; TearDown uses that to decide whether to reset the App
    // singleton.
    std::shared_ptr<sim::SimSdkManager> m_sdk;
    // Set only by openTable; tests that build a model on their own stack clear the context names
    // themselves.
    std::unique_ptr<velmora::ecs::gui::TargetsTableModel> m_table;
};

TEST_F(TargetPagesTest, EveryPageLoads)
{
    // Each page is created and then deleted before the next one, so only one page lives at a time.
    for (char const* page : {"CPA_TCPA.qml", "AISSettings.qml", "AISFilter.qml"}) {
        SCOPED_TRACE(page);
        ASSERT_NE(createPage(QStringLiteral("OrvaneSettingsPages/TargetsPages/") + page), nullptr);
        delete m_page;
        m_page = nullptr;
    }
}

TEST_F(TargetPagesTest, DistancesAreEnteredInTheOperatorsUnitAndStoredInNauticalMiles)
{
    struct Case {
        int unit;
        char const* entered;
        double stored;
        double top;
    };
    // 1.852 km to the nautical mile.
    for (Case const c : {Case{0, "12.5", 12.5, 100.0}, Case{0, "150", 100.0, 100.0}, Case{1, "185.2", 185.2 / 1.852, 185.2},
                         Case{1, "300", 185.2 / 1.852, 185.2}}) {
        SCOPED_TRACE(c.entered);
        // Unit 0 keeps nautical miles and unit 1 shows kilometres, as the stored values of the
        // cases show. The unit is set before the page is created so the box reads it on load.
        m_owner->ecsSettings()->setSetting(EcsSettings::UNITS_DISTANCE, c.unit);
        ASSERT_NE(createPage("OrvaneSettingsPages/TargetsPages/AISSettings.qml"), nullptr);
        // The upper bound is shown in the display unit: 100 NM, or 185.2 km, which is the same 100
        // NM.
        EXPECT_DOUBLE_EQ(child("lostAtonSartDistanceBox")->property("to").toDouble(), c.top);
        // Entries above the top are clamped. "150" NM stores 100, and "300" km stores 185.2 /
        // 1.852 = 100 NM.
        enter("lostAtonSartDistanceBox", c.entered);
        // A tolerance is used instead of an exact compare because the km case goes through a
        // division by 1.852 in floating point.
        EXPECT_NEAR(targets()->getSetting(TargetsSettings::AIS_ATON_SART_ALERT_DISTANCE).toDouble(), c.stored, 1e-9);
        delete m_page;
        m_page = nullptr;
    }
}

TEST_F(TargetPagesTest, TcpaIsEnteredInMinutesAndStoredInSeconds)
{
    // 1440 s is stored, so the box must show 1440 / 60 = 24.0 minutes.
    targets()->setSetting(TargetsSettings::AIS_TCPA, 1440);
    ASSERT_NE(createPage("OrvaneSettingsPages/TargetsPages/CPA_TCPA.qml"), nullptr);
    EXPECT_EQ(child("tcpaBox")->property("displayValue"), "24.0");
    // 12.5 minutes times 60 gives the 750 s checked next.
    enter("tcpaBox", "12.5");
    EXPECT_DOUBLE_EQ(targets()->getSetting(TargetsSettings::AIS_TCPA).toDouble(), 750.0);
}

// An emptied CPA or TCPA box (Ctrl+A, BackSpace, a click beside it) keeps the stored limit, shows it
// again and says beside it that nothing was changed, and so does an entry that is no number. An
// emptied TCPA box stored 0 s, and a target on a collision course then raised no CPA/TCPA alarm.
TEST_F(TargetPagesTest, AnEmptiedCpaOrTcpaBoxKeepsTheStoredLimit)
{
    // Starting limits: 0.5 NM, and 120 s, which the box shows as 2.0 minutes.
    targets()->setSetting(TargetsSettings::AIS_CPA, 0.5);
    targets()->setSetting(TargetsSettings::AIS_TCPA, 120);
    ASSERT_NE(createPage("OrvaneSettingsPages/TargetsPages/CPA_TCPA.qml"), nullptr);
    struct Case {
        char const* box;
        TargetsSettings::E_TargetsSettings key;
        char const* typed;
        char const* shown;
        double stored;
    };
    // "1e3" would read as 1000 in scientific notation, yet the box must reject it as not a number,
    // like an empty entry.
    for (Case const& c : {Case{"cpaBox", TargetsSettings::AIS_CPA, "", "0.5", 0.5},
                          Case{"tcpaBox", TargetsSettings::AIS_TCPA, "", "2.0", 120},
                          Case{"tcpaBox", TargetsSettings::AIS_TCPA, "1e3", "2.0", 120}}) {
        SCOPED_TRACE(std::string(c.box) + " \"" + c.typed + "\"");
        auto* box = qobject_cast<QQuickItem*>(child(c.box));
        // The keys go to the box's inner text input, which must hold active focus to receive them.
        QQuickItem* input = testsupport::textInputOf(box);
        ASSERT_NE(input, nullptr);
        input->forceActiveFocus();
        // Ctrl+A selects the whole text, and Backspace then empties it.
        QTest::keyClick(harness.view(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(harness.view(), Qt::Key_Backspace);
        // Each character of the typed case is sent as its own key click; the empty case sends
        // none.
        for (char const* key = c.typed; *key; ++key)
            QTest::keyClick(harness.view(), *key);
        // Moving focus to the page is the "click beside it" that makes the box commit on losing
        // focus.
        qobject_cast<QQuickItem*>(m_page)->forceActiveFocus();
        // Checks that focus really left the input; otherwise the box would not have committed, and
        // the checks after it would mean nothing.
        EXPECT_FALSE(input->hasActiveFocus());
        EXPECT_EQ(box->property("displayValue").toString(), c.shown);
        EXPECT_DOUBLE_EQ(targets()->getSetting(c.key).toDouble(), c.stored);
        // A non-empty typed text yields the "Not a number" message; an empty one yields the "Empty
        // entry" message.
        EXPECT_EQ(testsupport::nothingChangedSaid(box),
                  *c.typed ? "Not a number: nothing was changed" : "Empty entry: nothing was changed");
    }
}

TEST_F(TargetPagesTest, CapacityLimitsStayWithinTwentyAndTenThousand)
{
    ASSERT_NE(createPage("OrvaneSettingsPages/TargetsPages/AISFilter.qml"), nullptr);
    struct Case {
        char const* box;
        TargetsSettings::E_TargetsSettings key;
        char const* entered;
        int stored;
    };
    // "5" is raised to the floor of 20, "20000" is cut to the ceiling of 10000, and "2500" lies
    // inside and is kept.
    Case const cases[] = {
        {"capacityAisBox", TargetsSettings::AIS_MAX_CAPACITY_AIS, "5", 20},
        {"capacitySyntheticBox", TargetsSettings::AIS_MAX_CAPACITY_AIS_SYNTH, "20000", 10000},
        {"capacityAsmBox", TargetsSettings::AIS_MAX_CAPACITY_ASM, "2500", 2500},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.box);
        enter(c.box, c.entered);
        EXPECT_EQ(targets()->getSetting(c.key).toInt(), c.stored);
    }
}

TEST_F(TargetPagesTest, TheFiltrationPageShowsThereIsMoreBelowWhenItRunsOffThePanel)
{
    ASSERT_NE(createPage("OrvaneSettingsPages/TargetsPages/AISFilter.qml"), nullptr);
    QObject* flick = child("aisFilterFlick");
    // The panel at 1280 x 800 leaves the page about 300 pixels.
    QQmlProperty(flick, "anchors.fill").write(QVariant::fromValue<QQuickItem*>(nullptr));
    qobject_cast<QQuickItem*>(flick)->setHeight(300);
    // The content must be taller than the 300 px viewport, or the scroll bar policy check would
    // prove nothing.
    ASSERT_GT(flick->property("contentHeight").toDouble(), 300.0);
    constexpr int kAlwaysOn = 2; // ScrollBar.AlwaysOn
    EXPECT_EQ(child("aisFilterScrollBar")->property("policy").toInt(), kAlwaysOn);
}

TEST_F(TargetPagesTest, FiltrationSwitchesItsControls)
{
    // The filter starts off, so the controls start disabled and a single click must turn both the
    // controls and the setting on.
    m_owner->chartSettings()->setSetting(velmora::ecs::settings::ChartSettings::AIS_FILTER_ENABLED, false);
    ASSERT_NE(createPage("OrvaneSettingsPages/TargetsPages/AISFilter.qml"), nullptr);
    EXPECT_FALSE(enabled("filtrationControls"));
    emitSignal(child("filtration"), "clicked");
    EXPECT_TRUE(enabled("filtrationControls"));
    EXPECT_TRUE(m_owner->chartSettings()->getSetting(velmora::ecs::settings::ChartSettings::AIS_FILTER_ENABLED).toBool());
}

TEST_F(TargetPagesTest, TheTargetsTableLoadsAndSwitchesToTheDetailPage)
{
    // The model lives on this test's stack, so the context names are cleared by hand before it
    // goes out of scope; m_table stays empty and TearDown skips it.
    velmora::ecs::gui::TargetsTableModel table(nullptr);
    QQmlContext* context = harness.engine()->rootContext();
    context->setContextProperty("TargetsTableModel", &table);
    table.initialize(context);
    m_page = harness.create(QStringLiteral("qrc:/common/qml/TargetsTable/TargetsTableWidget.qml"),
                            {{"width", 1400}, {"height", 400}});
    ASSERT_NE(m_page, nullptr);
    EXPECT_EQ(child("targetsTableTitle")->property("text"), "Targets table");
    EXPECT_TRUE(visible("TargetsTable"));
    // Mode 1 is the detail page and mode 0 the table; the back button must return the model to 0.
    table.setMode(1);
    EXPECT_EQ(child("targetsTableTitle")->property("text"), "Detailed information");
    EXPECT_TRUE(visible("targetDetails"));
    EXPECT_FALSE(visible("buttonUpdate"));
    emitSignal(child("buttonBack"), "clicked");
    EXPECT_EQ(table.mode(), 0);
    delete m_page;
    m_page = nullptr;
    context->setContextProperty("TargetsTableProxyModel", nullptr);
    context->setContextProperty("TargetsTableModel", nullptr);
}

TEST_F(TargetPagesTest, TheTargetsTablesColumnsShareTheWholeWidth)
{
    velmora::ecs::gui::TargetsTableModel table(nullptr);
    QQmlContext* context = harness.engine()->rootContext();
    context->setContextProperty("TargetsTableModel", &table);
    table.initialize(context);
    for (double width : {4000.0, 600.0}) {
        SCOPED_TRACE(width);
        m_page = harness.create(QStringLiteral("qrc:/common/qml/TargetsTable/TargetsTableWidget.qml"),
                                {{"width", width}, {"height", 400}});
        ASSERT_NE(m_page, nullptr);
        // The table fills its panel: the panel is made that wide.
        QQuickItem* panel = qobject_cast<QQuickItem*>(m_page)->parentItem();
        ASSERT_NE(panel, nullptr);
        double const panelWidth = panel->width();
        panel->setWidth(width);
        auto* header = qobject_cast<QQuickItem*>(child("targetsTableHeader"));
        ASSERT_NE(header, nullptr);
        // The widget reports its designed text column width and the stretch factor it applies to
        // it.
        double const designed = m_page->property("textColumnsWidth").toDouble();
        double const stretch = m_page->property("stretch").toDouble();
        // The header's children are its columns. Their widths summed must equal the designed width
        // times the stretch, within 1 px of rounding.
        double columns = 0;
        for (QQuickItem* column : header->childItems())
            columns += column->width();
        EXPECT_NEAR(columns, designed * stretch, 1.0);
        // Wide: the text columns take what the four buttons leave; narrow: never below design.
        if (width > 3000)
            EXPECT_GT(stretch, 1.2);
        else
            EXPECT_DOUBLE_EQ(stretch, 1.0);
        // The panel's original width is restored before the next iteration, so the 600 px case
        // does not start from 4000.
        panel->setWidth(panelWidth);
        delete m_page;
        m_page = nullptr;
    }
    context->setContextProperty("TargetsTableProxyModel", nullptr);
    context->setContextProperty("TargetsTableModel", nullptr);
}

TEST_F(TargetPagesTest, TheTargetsTableShowsItsRowsAsTexts)
{
    // This test installs its own manager instead of calling engine(), so it also resets the App
    // singleton itself at the end.
    auto sdk = std::make_shared<sim::SimSdkManager>();
    velmora::ecs::App::GetInstance()->setSdkManager(sdk);
    std::shared_ptr<sim::SimTarget> named = sdk->ais().targets().add(sim::SimTarget::Ais, 273000001);
    named->setAttribute(52043, "ALPHA");
    named->setAttribute(52046, 2.25);
    named->setAttribute(52049, -0.5);
    named->setAttribute(52050, -3.0);
    named->setAttribute(52044, -15.8); // a bearing as some sources give it
    named->setPosition(QGeoCoordinate(60.1, 25.2));
    // A second target with nothing set beyond its number gives the table a row without values.
    sdk->ais().targets().add(sim::SimTarget::Ais, 273000002);
    velmora::ecs::gui::TargetsTableModel table(nullptr);
    QQmlContext* context = harness.engine()->rootContext();
    context->setContextProperty("TargetsTableModel", &table);
    table.initialize(context);
    m_page = harness.create(QStringLiteral("qrc:/common/qml/TargetsTable/TargetsTableWidget.qml"),
                            {{"width", 1400}, {"height", 400}});
    ASSERT_NE(m_page, nullptr);
    // Both the model and the QML list must hold the two rows.
    EXPECT_EQ(table.rowCount(), 2);
    EXPECT_EQ(child("TargetsTable")->property("count").toInt(), 2);
    QStringList const texts = tableTexts("ALPHA");
    EXPECT_TRUE(texts.contains("ALPHA"));
    // 2.25 may be rounded to either neighbour at one decimal, so both texts are accepted.
    EXPECT_TRUE(texts.contains("2.3 NM") || texts.contains("2.2 NM"));
    EXPECT_TRUE(texts.contains("N/D"));
    EXPECT_GE(texts.count("---"), 2); // CPA and TCPA of the passed target
    // The negative bearing -15.8 is shown as 360 - 15.8 = 344.2°.
    EXPECT_TRUE(texts.contains(QString::fromUtf8("344.2°"))) << texts.join('|').toStdString();
    delete m_page;
    m_page = nullptr;
    context->setContextProperty("TargetsTableProxyModel", nullptr);
    context->setContextProperty("TargetsTableModel", nullptr);
    velmora::ecs::App::GetInstance()->setSdkManager({});
}

TEST_F(TargetPagesTest, TheTargetsTableShowsTheOfficersUnits)
{
    // Unit 1 for distance is kilometres, as in the entry test, and unit 1 for speed shows knots.
    m_owner->ecsSettings()->setSetting(EcsSettings::UNITS_DISTANCE, 1);
    m_owner->ecsSettings()->setSetting(EcsSettings::UNITS_VESSEL_SPEED, 1);
    auto sdk = std::make_shared<sim::SimSdkManager>();
    velmora::ecs::App::GetInstance()->setSdkManager(sdk);
    std::shared_ptr<sim::SimTarget> vessel = sdk->ais().targets().add(sim::SimTarget::Ais, 273000001);
    vessel->setAttribute(52043, "ALPHA");
    vessel->setAttribute(52046, 2.25);
    vessel->setAttribute(52049, 1.5);
    vessel->setAttribute(52050, 12.5);
    vessel->setAttribute(52002, 7.5);
    vessel->setAttribute(52006, 10.0);
    velmora::ecs::gui::TargetsTableModel table(nullptr);
    QQmlContext* context = harness.engine()->rootContext();
    context->setContextProperty("TargetsTableModel", &table);
    table.initialize(context);
    m_page = harness.create(QStringLiteral("qrc:/common/qml/TargetsTable/TargetsTableWidget.qml"),
                            {{"width", 1400}, {"height", 400}});
    ASSERT_NE(m_page, nullptr);
    // 1.852 km to the nautical mile.
    QStringList const texts = tableTexts("ALPHA");
    // 2.25 NM times 1.852 is 4.167 km, shown as "4.2 km"; 1.5 NM is 2.778 km, shown as "2.8 km".
    EXPECT_TRUE(texts.contains("4.2 km")) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains("2.8 km")) << texts.join('|').toStdString();
    // The value 7.5 is padded to three integer digits as "007.5°".
    EXPECT_TRUE(texts.contains("007.5°")) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains("10.0 kn")) << texts.join('|').toStdString();
    // The value 12.5 is shown in whole minutes and seconds, 12 min and 0.5 × 60 = 30 s.
    EXPECT_TRUE(texts.contains("12min 30sec"));

    // Sorted by name at first; a second press on NAME turns its mark, DIST takes the mark.
    auto const mark = [this](int column) {
        // Each column's sort mark is named "sortMark" followed by its column index; the pair holds
        // the image file's last path part and the image's rotation.
        QObject* image = child(("sortMark" + std::to_string(column)).c_str());
        return std::pair(image->property("source").toString().section('/', -1), image->property("rotation").toInt());
    };
    // Column 1 holds the active mark at rotation 0; column 3 holds the unsorted image.
    EXPECT_EQ(mark(1), std::pair(QString("Sort.png"), 0));
    EXPECT_EQ(mark(3), std::pair(QString("Sort_default.png"), 0));
    EXPECT_FALSE(child("sortMark0")->property("visible").toBool());
    // A second press on the same header keeps the active image and turns it by 180°.
    click("sortHeader1");
    EXPECT_EQ(mark(1), std::pair(QString("Sort.png"), 180));
    // Pressing another header moves the active mark there at rotation 0 and resets column 1.
    click("sortHeader3");
    EXPECT_EQ(mark(1), std::pair(QString("Sort_default.png"), 0));
    EXPECT_EQ(mark(3), std::pair(QString("Sort.png"), 0));

    // The button column of an AIS row opens its detail page.
    EXPECT_TRUE(enabled("detailButton0"));
    EXPECT_TRUE(visible("centreButton0"));
    // The detail button of row 0 switches the model to mode 1.
    emitSignal(child("detailButton0"), "clicked");
    EXPECT_EQ(table.mode(), 1);
    delete m_page;
    m_page = nullptr;
    context->setContextProperty("TargetsTableProxyModel", nullptr);
    context->setContextProperty("TargetsTableModel", nullptr);
    velmora::ecs::App::GetInstance()->setSdkManager({});
}

TEST_F(TargetPagesTest, TheDetailPageShowsEachValueByItsPresentationType)
{
    m_owner->ecsSettings()->setSetting(EcsSettings::UNITS_DISTANCE, 1);
    m_owner->ecsSettings()->setSetting(EcsSettings::UNITS_VESSEL_SPEED, 1);
    m_owner->ecsSettings()->setSetting(EcsSettings::UNITS_SMALL_DISTANCE, 1);
    // Unit 1 for small distances shows metres with two decimals, as the "12.20 m" expected below
    // shows.
    std::shared_ptr<sim::SimTarget> vessel = engine().ais().targets().add(sim::SimTarget::Ais, 273000001);
    vessel->setAttribute(52002, 7.5);  // course
    vessel->setAttribute(52006, 10.0); // speed
    vessel->setAttribute(52010, 3.5);  // rate of turn
    vessel->setAttribute(52035, 12.2); // draught, metres
    vessel->setAttribute(52046, 2.25); // distance
    vessel->setAttribute(52102, 5);    // navigational status
    vessel->setAttribute(52117, "");   // destination not given
    // A 600 px tall widget leaves room for the detail lines checked below.
    openTable(600);
    // Opens the detail page of row 0 directly on the model, without clicking a button.
    m_table->openTargetDetailedInfoPageByIndex(0);
    // The collection waits for "Moored", the text the value 5 is shown as, before the checks run.
    QStringList const texts = textsUnder("targetDetails", "Moored");
    // The detail page shows two decimals where the table shows one: 2.25 NM becomes "4.17 km" and
    // 10.0 becomes "10.00 kn".
    for (char const* expected : {"PARAMETER", "VALUE", "Course over ground", "007.5°", "10.00 kn", "3.50 °/min",
                                 "12.20 m", "4.17 km", "Navigational status", "Moored", "Destination", "N/D"})
        EXPECT_TRUE(texts.contains(expected)) << expected << " in " << texts.join('|').toStdString();

    // Back on the table the detail lines are dropped.
    emitSignal(child("buttonBack"), "clicked");
    // Going back empties the detail list, so a later page does not show the previous target's
    // values.
    EXPECT_EQ(child("targetDetails")->property("count").toInt(), 0);
}

TEST_F(TargetPagesTest, TheAisMessageColumnsShowOnlyWhileTheirLogicIsOn)
{
    engine().ais().targets().add(sim::SimTarget::Ais, 273000001)->setAttribute(52043, "ALPHA");
    // Id 7 is a radar track; its name TRACK sorts after ALPHA, so it is row 1.
    engine().arpa().targets().add(sim::SimTarget::Arpa, 7)->setAttribute(52043, "TRACK");
    openTable(400, 1600);
    // Waits until the track's row exists, so the row 1 buttons are there to check.
    tableTexts("TRACK");
    EXPECT_FALSE(visible("aisSendButton0"));
    EXPECT_FALSE(visible("aisMessagesButton0"));
    // Switching the logic on makes the columns visible. Sending is enabled only on the AIS row,
    // and the messages button on no row yet.
    m_table->setAisMessagesLogicEnabled(true);
    // Row 0 is the AIS target (sorted by name), row 1 the radar track.
    EXPECT_TRUE(visible("aisSendButton0"));
    EXPECT_TRUE(enabled("aisSendButton0"));
    EXPECT_FALSE(enabled("aisSendButton1"));
    EXPECT_FALSE(enabled("aisMessagesButton0"));
    engine().ais().targets().target(273000001)->setAttribute(52413, true);
    // refresh() makes the model read the changed attribute before the buttons are checked.
    m_table->refresh();
    EXPECT_TRUE(enabled("aisMessagesButton0"));
    EXPECT_FALSE(enabled("aisMessagesButton1"));

    // The AIS message pages are settings nodes of the workstations that have them.
    QObject* menu = stand_in("QtObject { property var nodes: []\n"
                             "function changeNode(id) { nodes = nodes.concat([id]) } }");
    QQmlContext* context = harness.engine()->rootContext();
    context->setContextProperty("SettingsModel", menu);
    emitSignal(child("aisSendButton0"), "clicked");
    emitSignal(child("aisMessagesButton0"), "clicked");
    EXPECT_EQ(menu->property("nodes").toStringList(), QStringList({"AisSend", "AisMessages"}));
    // Restores the fixture's menu so later pages find the usual settings model.
    context->setContextProperty("SettingsModel", &m_menu);
}

TEST_F(TargetPagesTest, EachPressOnAHeaderSortsOnce)
{
    unsigned long mmsi = 273000001;
    // Names are added out of alphabetical order, so the initial sort by name is visible in the
    // first row.
    for (char const* name : {"BRAVO", "ALPHA", "CHARLIE"})
        engine().ais().targets().add(sim::SimTarget::Ais, mmsi++)->setAttribute(52043, name);
    openTable();
    tableTexts("ALPHA");
    // Reads the first row of the proxy, which holds the sorted order the view shows.
    auto const firstName = [this] { return m_table->proxy()->index(0, 0).data(257).toString(); };
    EXPECT_EQ(firstName(), "ALPHA");
    // From ascending by name, each press flips the order: descending gives CHARLIE, then ALPHA,
    // then CHARLIE again. If one press sorted twice, the order would come back unchanged.
    for (char const* expected : {"CHARLIE", "ALPHA", "CHARLIE"}) {
        click("sortHeader1");
        EXPECT_EQ(firstName(), expected);
    }
}

TEST_F(TargetPagesTest, ATableCellShowsItsValueWithTheRowsSelection)
{
    // The cell delegate is created alone, with a value and no row around it.
    m_page = harness.create(QStringLiteral("qrc:/common/qml/AisTarget/AisTableColumnDelegate.qml"),
                            {{"width", 40}, {"height", 24}, {"value", 12.5}});
    ASSERT_NE(m_page, nullptr);
    EXPECT_EQ(m_page->property("text").toString(), "12.5");
    EXPECT_EQ(m_page->property("leftPadding").toDouble(), 3.0);
    EXPECT_EQ(m_page->property("elide").toInt(), int(Qt::ElideRight));
    QVariant const plain = m_page->property("color");
    m_page->setProperty("selected", true);
    // Selection must change the text colour, whatever the colours are.
    EXPECT_NE(m_page->property("color"), plain);
    m_page->setProperty("column", 4);
    // Column 4 drops the left padding to zero.
    EXPECT_EQ(m_page->property("leftPadding").toDouble(), 0.0);
    m_page->setProperty("value", QVariant());
    // A null value yields an empty text and not a string for the null.
    EXPECT_EQ(m_page->property("text").toString(), "");
}

} // namespace

#include <TextLayout.h>

namespace {

// Names come from the targets' own reports: a tag in one is shown as it stands, never laid out.
TEST_F(TargetPagesTest, ATargetsNameWithMarkupIsShownAsPlainText)
{
    // The second name mixes an image tag into the text, with an upper-case element name.
    char const* const names[] = {"<b>ALPHA</b>", "<IMG SRC=\"/etc/passwd\">ECHO"};
    engine().ais().targets().add(sim::SimTarget::Ais, 273000001)->setAttribute(52043, names[0]);
    engine().ais().targets().add(sim::SimTarget::Ais, 273000002)->setAttribute(52043, names[1]);
    openTable();
    for (char const* name : names) {
        SCOPED_TRACE(name);
        // Waits until the row showing this name has been laid out.
        textsUnder("TargetsTable", name);
        std::vector<QQuickItem*> const shown = testsupport::textItemsWith(qobject_cast<QQuickItem*>(child("TargetsTable")), name);
        // At least one text item must show the name as it stands; a layout that ate the tag would
        // match none.
        ASSERT_FALSE(shown.empty());
        for (QQuickItem* item : shown)
            EXPECT_FALSE(testsupport::showsMarkup(item)) << item->metaObject()->className();
    }
}

} // namespace

#include "GuiThreadWatch.h"

#include <QElapsedTimer>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTimer>

namespace {

// 600 presses on the DIST header in 3 s over 20,000 targets, posted as the window system hands
// them over: those due while the window is busy queue up. The window is never held for long, and
// the table ends sorted as the last press asked.
TEST_F(TargetPagesTest, SixHundredQuickHeaderPressesOnTwentyThousandTargetsNeverHoldTheWindow)
{
    // 600 presses every 5 ms take 3 s on the clock.
    constexpr int kTargets = 20000;
    constexpr int kPresses = 600;
    constexpr int kPressEveryMs = 5;
    for (int i = 0; i < kTargets; ++i) {
        // Ids start from one base and rise by one per target, so all 20,000 are distinct.
        std::shared_ptr<sim::SimTarget> target = engine().ais().targets().add(sim::SimTarget::Ais, 257000000UL + unsigned(i));
        target->setAttribute(52043, QStringLiteral("VESSEL %1").arg(i));
        // Distances 0.0 to 1999.9, each once, in no order.
        target->setAttribute(52046, double((i * 7919) % kTargets) / 10.0);
    }
    openTable();
    QObject* table = child("TargetsTable");
    // The list count must reach every target before pressing starts, so the sorting measured
    // covers all 20,000 rows.
    ASSERT_TRUE(testsupport::waitFor([&] { return table->property("count").toInt() == kTargets; }, "every target listed"));
    auto* header = qobject_cast<QQuickItem*>(child("sortHeader3"));
    ASSERT_NE(header, nullptr);
    // The centre of the DIST header in scene coordinates, where every press lands.
    QPointF const at = header->mapToScene(QPointF(header->width() / 2, header->height() / 2));
    QQuickWindow* window = harness.view();
    // Events are posted rather than sent, so they wait in the queue while the GUI thread is busy,
    // as window system input would. Qt takes ownership of each posted event.
    auto const post = [&](QEvent::Type type, Qt::MouseButtons buttons) {
        QCoreApplication::postEvent(window, new QMouseEvent(type, at, at, window->mapToGlobal(at.toPoint()), Qt::LeftButton,
                                                            buttons, Qt::NoModifier));
    };

    auto const firstDistances = [&] {
        QStringList texts;
        for (int row = 0; row < 3; ++row) {
            QQuickItem* item = nullptr;
            // itemAtIndex returns null for rows the view has not created, so those rows are
            // skipped.
            QMetaObject::invokeMethod(table, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, row));
            std::function<void(QQuickItem*)> collect = [&](QQuickItem* under) {
                for (QQuickItem* child : under->childItems()) {
                    // Only texts ending in " NM" are kept, so each row adds just its distance to
                    // the list.
                    if (QString const text = child->property("text").toString(); text.endsWith(" NM"))
                        texts << text;
                    collect(child);
                }
            };
            if (item)
                collect(item);
        }
        return texts;
    };
    // Measured from the first frame of the table on: making the rows it opens with is not sorting.
    ASSERT_TRUE(testsupport::waitFor([&] { return !firstDistances().isEmpty(); }, "the table's rows"));
    // The spy is attached before update() so the frame that follows is not missed.
    QSignalSpy frames(window, &QQuickWindow::frameSwapped);
    window->update();
    ASSERT_TRUE(testsupport::waitFor([&] { return !frames.isEmpty(); }, "the table drawn"));
    // The watch begins only after the table is drawn, so the opening layout does not count as
    // sorting.
    testsupport::GuiThreadWatch const watch;
    QElapsedTimer clock;
    clock.start();
    int pressed = 0;
    QTimer hand;
    QObject::connect(&hand, &QTimer::timeout, [&] {
        // The number due is computed from the clock and not from timer ticks, so presses missed
        // while the thread was busy are posted in a catch-up burst. For example, at 12 ms, 12 / 5
        // + 1 = 3 presses are due.
        int const due = std::min(kPresses, int(clock.elapsed() / kPressEveryMs) + 1);
        for (; pressed < due; ++pressed) {
            // Each press is a press followed by a release, so the header sees a whole click.
            post(QEvent::MouseButtonPress, Qt::LeftButton);
            post(QEvent::MouseButtonRelease, Qt::NoButton);
        }
    });
    hand.start(kPressEveryMs);
    // Up to 30 s are allowed, because a busy GUI thread can delay the timer well beyond the 3 s
    // plan.
    ASSERT_TRUE(testsupport::waitFor([&] { return pressed == kPresses; }, "every press made", 30000));
    hand.stop();

    // From NAME the first press sorts DIST ascending and every further one turns it: the last
    // asks for the largest distance first.
    QStringList const expected{"1999.9 NM", "1999.8 NM", "1999.7 NM"};
    // The first press sorts ascending and each further one flips the order; 600 is even, so the
    // order ends descending with the three largest tenths first.
    EXPECT_TRUE(testsupport::waitFor([&] { return firstDistances() == expected; }, "the largest distances first"))
        << firstDistances().join('|').toStdString();
    // The proxy, not just the visible rows, must end on column 3 in descending order.
    EXPECT_EQ(m_table->proxy()->sortColumn(), 3);
    EXPECT_FALSE(m_table->proxy()->isSortAsc());
    EXPECT_EQ(child("sortMark3")->property("rotation").toInt(), 180);
    // The thread's own time within a gap is what the sorting costs; the clock may run on while a
    // loaded machine serves others, but not for long.
    EXPECT_LT(watch.longestBusyMs(), 250) << "the window was held " << watch.longestBusyMs() << " ms ("
                                          << watch.longestBlockMs() << " ms on the clock)";
    // The wall-clock gap may include time taken by other processes, so its bound is looser than
    // the busy time bound.
    EXPECT_LT(watch.longestBlockMs(), 1000);
}

} // namespace
