// The navigation data panel: the cells built from the stored order, the overview page showing the
// cells hidden in the side column, the model's signals routed to the cells, the HDOP warning on
// the position, the water area and the sensor troubles. Own ship and the echo sounder are stand-ins.

#include "SensorEvents.h"
#include "SettingsPagesFixture.h"

#include <limits>

#include <QColor>
#include <QFont>
#include <QQmlContext>
#include <QQmlExpression>

#include "alerts/NavigationWidgetModel.h"
#include "alerts/WaterpostsModel.h"
#include "alerts/WindQmlModel.h"
#include "service/TimeSettingModel.h"
#include "settings/VesselSettings.h"

namespace {

using velmora::ecs::gui::NavigationWidgetModel;
using velmora::ecs::settings::EcsSettings;

class NavigationPanelViewTest : public guitest::SettingsPagesFixture {
protected:
    void SetUp() override
    {
        SettingsPagesFixture::SetUp();
        velmora::ecs::gui::WindQmlModel::registerQml();
        m_model.setAccess({[] { return nullptr; }, [this] { return m_owner.get(); }, [] { return nullptr; }});
        m_help = harness.create(QStringLiteral("qrc:/common/qml/Settings/Other/HelpMethods.qml"), {});
        ASSERT_NE(m_help, nullptr);
        m_ship = stand_in("QtObject { property real course: 45.25; property var pos: ({isValid: false})\n"
                          "function cog() { return course } function hdg() { return NaN } function sog() { return NaN }\n"
                          "function stw() { return NaN } function rot() { return NaN } function rms() { return 2 }\n"
                          "function position() { return pos } function deltaHeading() { return 0 }\n"
                          "function deltaStw() { return 0 } function deltaLat() { return 0 } function deltaLon() { return 0 }\n"
                          "signal cogChanged(); signal hdgChanged(real h); signal sogChanged(); signal stwChanged(real s)\n"
                          "signal rotChanged(); signal positionChanged(real lat, real lon); signal rmsChanged() }");
        m_echo = stand_in("QtObject { property real currentDepth: NaN; property int depthType: 0 }");
        QQmlContext* context = harness.engine()->rootContext();
        context->setContextProperty("helpMethods", m_help);
        context->setContextProperty("NavigationWidgetModel", &m_model);
        context->setContextProperty("OwnShip", m_ship);
        context->setContextProperty("EchoSounderDiagramModel", m_echo);
        context->setContextProperty("windModel", &m_wind);
    }
    void TearDown() override
    {
        delete m_overview;
        m_overview = nullptr;
        delete m_page;
        m_page = nullptr;
        QQmlContext* context = harness.engine()->rootContext();
        for (char const* name : {"helpMethods", "NavigationWidgetModel", "OwnShip", "EchoSounderDiagramModel", "windModel"})
            context->setContextProperty(name, nullptr);
        delete m_help;
        SettingsPagesFixture::TearDown();
    }
    QObject* createPanel(bool reverse = false)
    {
        QVariantMap properties{{"width", 300}};
        // The page stands beside the side column, as in the window.
        if (reverse)
            properties.insert({{"x", 400}, {"showDate", false}, {"showDataChooser", false}, {"showReverseData", true}});
        return harness.create(QStringLiteral("qrc:/common/qml/NavigationWidget/NavigationWidget.qml"), properties);
    }
    void open() { ASSERT_NE(m_page = createPanel(), nullptr); }
    QObject* cell(char const* name) const { return child((std::string("navCell_") + name).c_str()); }
    // The names of the panel's cells in their order (the repeater keeps its items in model order).
    QStringList cellOrder(QObject* panel) const
    {
        QQuickItem* column = qobject_cast<QQuickItem*>(testsupport::findItem(qobject_cast<QQuickItem*>(panel), "navCell_DISTANCE"));
        QStringList names;
        if (!column)
            return names;
        for (QQuickItem* child : column->parentItem()->childItems()) {
            // The catalogue's cells carry their key; the water-level cell stands outside it.
            if (child->objectName().startsWith("navCell_") && child->property("key").isValid())
                names << child->objectName().mid(8);
        }
        return names;
    }

    NavigationWidgetModel m_model;
    velmora::ecs::gui::WindQmlModel m_wind;
    QObject* m_help = nullptr;
    QObject* m_ship = nullptr;
    QObject* m_echo = nullptr;
    QObject* m_overview = nullptr;
};

QStringList const kAllCells{"COG", "HDG", "SOG", "STW", "DPT", "POS", "ROT", "WATER AREA", "WIND", "DISTANCE"};

TEST_F(NavigationPanelViewTest, WithoutAStoredOrderEveryCellIsBuiltInKeyOrder)
{
    ecs()->setSetting(EcsSettings::NAV_WIDGET_DATA_ORDER_AND_VISIBLE, QVariantList());
    open();
    EXPECT_EQ(cellOrder(m_page), kAllCells);
    for (QString const& name : kAllCells)
        EXPECT_TRUE(cell(name.toLatin1().constData())->property("visible").toBool()) << name.toStdString();
    EXPECT_EQ(cell("COG")->property("valueText").toString(), "<b>45.3</b>°");
    EXPECT_EQ(cell("DPT")->property("valueText").toString(), "N/D");
}

TEST_F(NavigationPanelViewTest, AnUnknownStoredCellIsSkipped)
{
    auto entry = [](int key, bool visible) {
        return QVariantMap{{"navigationRole", key}, {"index", 0}, {"isVisible", visible}};
    };
    ecs()->setSetting(EcsSettings::NAV_WIDGET_DATA_ORDER_AND_VISIBLE,
                      QVariantList{entry(42, true), entry(8, true), entry(0, false)});
    open();
    // Places 0 to 2 come from the setting (the unknown one leaves its place empty), the others by
    // key, leaving out a cell already built.
    EXPECT_EQ(cellOrder(m_page), (QStringList{"WIND", "COG", "STW", "DPT", "POS", "ROT", "WATER AREA", "DISTANCE"}));
    EXPECT_FALSE(cell("COG")->property("visible").toBool());
    EXPECT_TRUE(cell("WIND")->property("visible").toBool());
}

TEST_F(NavigationPanelViewTest, ACellHiddenInTheSideColumnShowsOnTheOverviewPage)
{
    open();
    ASSERT_NE(m_overview = createPanel(true), nullptr);
    auto overviewCell = [this](char const* name) {
        return testsupport::findItem(qobject_cast<QQuickItem*>(m_overview), QString("navCell_") + name);
    };
    // While the side column hides nothing, the page is the whole panel rather than an empty one.
    for (QString const& name : kAllCells)
        EXPECT_TRUE(overviewCell(name.toLatin1().constData())->property("visible").toBool()) << name.toStdString();
    EXPECT_TRUE(testsupport::waitFor([this] { return qobject_cast<QQuickItem*>(m_overview)->implicitHeight() > 400; },
                                     "the page laid out with every cell"));
    click("chooserButton");
    ASSERT_TRUE(visible("cellChooser"));
    emitSignal(child("choose_ROT"), "clicked");
    EXPECT_FALSE(cell("ROT")->property("visible").toBool());
    EXPECT_TRUE(overviewCell("ROT")->property("visible").toBool());
    EXPECT_FALSE(overviewCell("COG")->property("visible").toBool());
    QVariantList const stored = ecs()->getSetting(EcsSettings::NAV_WIDGET_DATA_ORDER_AND_VISIBLE).toList();
    ASSERT_EQ(stored.size(), 10);
    EXPECT_EQ(stored[6].toMap().value("navigationRole").toInt(), 6);
    EXPECT_FALSE(stored[6].toMap().value("isVisible").toBool());
}

// A panel made after the model heard the sensors (the navigation data page, made when it is first
// shown) shows what the model told the first: the cells' sensors, states and modes, and the RMS box
// in error until the sensor reports one.
TEST_F(NavigationPanelViewTest, APanelMadeLaterShowsWhatTheModelToldTheFirst)
{
    using namespace velmora::sensors;
    open();
    m_model.setSKP(2, true);
    m_model.onSensorDataReceived(testsupport::gnssFix(60.05, 4.9, DataNotValid));
    auto heading = std::make_shared<CompassHeading>();
    heading->isMagnetic = true;
    m_model.onSensorDataReceived(testsupport::sensorEvent(Course, heading, "gyro-1"));
    ASSERT_EQ(cell("POS")->property("valueState").toInt(), NavigationWidgetModel::DataState_Error);
    ASSERT_EQ(cell("POS")->property("info").toString(), "Not valid");
    ASSERT_EQ(cell("HDG")->property("info").toString(), "MAG");

    ASSERT_NE(m_overview = createPanel(true), nullptr);
    auto const later = [this](QString const& name) {
        return testsupport::findItem(qobject_cast<QQuickItem*>(m_overview), name);
    };
    for (QString const& name : kAllCells) {
        QObject* first = cell(name.toLatin1().constData());
        QObject* second = later("navCell_" + name);
        ASSERT_NE(second, nullptr) << name.toStdString();
        for (char const* shown : {"sensorState", "sensorName", "valueState", "info", "valueText"})
            EXPECT_EQ(second->property(shown).toString().toStdString(), first->property(shown).toString().toStdString())
                << name.toStdString() << " " << shown;
    }
    EXPECT_EQ(child("rmsValue")->property("text").toString().toStdString(), "N/D");
    EXPECT_EQ(later("rmsValue")->property("text").toString().toStdString(), "N/D");
    EXPECT_EQ(later("rmsBox")->property("color").toString().toStdString(),
              child("rmsBox")->property("color").toString().toStdString());
}

TEST_F(NavigationPanelViewTest, TheModelsSignalsReachTheirCells)
{
    open();
    emit m_model.dataTypeSensorChanged(NavigationWidgetModel::HDG_ROLE, NavigationWidgetModel::DataState_Normal, "GYRO");
    emit m_model.dataTypeDataChanged(NavigationWidgetModel::HDG_ROLE, NavigationWidgetModel::DataState_Warning, "MAG");
    EXPECT_EQ(cell("HDG")->property("sensorName").toString(), "GYRO");
    EXPECT_EQ(cell("HDG")->property("valueState").toInt(), NavigationWidgetModel::DataState_Warning);
    emit m_model.dataTypeDataChanged(NavigationWidgetModel::HDG_ROLE, NavigationWidgetModel::DataState_Error, "999");
    EXPECT_EQ(cell("HDG")->property("info").toString(), "MAG") << "999 keeps the previous info";
    EXPECT_EQ(cell("HDG")->property("valueState").toInt(), NavigationWidgetModel::DataState_Error);
    // The water-level cell takes its text from the water-level posts, not from these signals.
    emit m_model.dataTypeDataChanged(NavigationWidgetModel::WL_ROLE, NavigationWidgetModel::DataState_Error, "x");
}

// The depth cell follows the depth unit while open, as the rest of the screen does, and a panel
// made later starts in the unit chosen by then.
TEST_F(NavigationPanelViewTest, TheDepthCellFollowsTheDepthUnit)
{
    ecs()->setSetting(EcsSettings::UNITS_DEPTH, 0);
    open();
    m_echo->setProperty("currentDepth", 10.0);
    EXPECT_EQ(cell("DPT")->property("valueText").toString(), "<b>10.00</b>m");
    ecs()->setSetting(EcsSettings::UNITS_DEPTH, 1);
    EXPECT_EQ(cell("DPT")->property("valueText").toString(), "<b>32.81</b>ft");
    ASSERT_NE(m_overview = createPanel(true), nullptr);
    QObject* later = testsupport::findItem(qobject_cast<QQuickItem*>(m_overview), "navCell_DPT");
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(later->property("valueText").toString(), "<b>32.81</b>ft");
    ecs()->setSetting(EcsSettings::UNITS_DEPTH, 0);
    EXPECT_EQ(cell("DPT")->property("valueText").toString(), "<b>10.00</b>m");
}

// The wind's direction and speed stand apart; with a dash between them the speed read as negative.
TEST_F(NavigationPanelViewTest, TheWindCellShowsDirectionAndSpeedApart)
{
    open();
    m_wind.setWindInfo({12.0, 240.0, velmora::ecs::gui::WindQmlModel::WIND_TRUE});
    QString const text = cell("WIND")->property("valueText").toString();
    EXPECT_TRUE(text.startsWith("240.0°  <b>6.2</b> m/sec <small>True</small>")) << text.toStdString();
    EXPECT_FALSE(text.contains("°-")) << text.toStdString();
}

TEST_F(NavigationPanelViewTest, APositionTurnsWarningWhileHdopIsNotGood)
{
    open();
    emit m_model.dataTypeDataChanged(NavigationWidgetModel::POS_ROLE, NavigationWidgetModel::DataState_Normal, "Diff");
    EXPECT_EQ(cell("POS")->property("valueState").toInt(), NavigationWidgetModel::DataState_Normal);
    m_model.setIsHdopGood(false);
    EXPECT_EQ(cell("POS")->property("valueState").toInt(), NavigationWidgetModel::DataState_Warning);
    emit m_model.dataTypeDataChanged(NavigationWidgetModel::POS_ROLE, NavigationWidgetModel::DataState_Error, "Not valid");
    EXPECT_EQ(cell("POS")->property("valueState").toInt(), NavigationWidgetModel::DataState_Error);
    emit m_model.dataTypeDataChanged(NavigationWidgetModel::POS_ROLE, NavigationWidgetModel::DataState_Normal, "Diff");
    m_model.setIsHdopGood(true);
    EXPECT_EQ(cell("POS")->property("valueState").toInt(), NavigationWidgetModel::DataState_Normal);
}

// The officer's choice of the RMS source, as the panel's RMS box stores it, shows in the box's
// subscript at once.
TEST_F(NavigationPanelViewTest, TheRmsSubscriptFollowsTheSource)
{
    using velmora::ecs::settings::VesselSettings;
    m_owner->vesselSettings()->setSetting(VesselSettings::RMS_FROM_SENSOR, true);
    open();
    auto* box = qobject_cast<QQuickItem*>(child("rmsBox"));
    ASSERT_NE(box, nullptr);
    QObject* source = child("rmsSubscript");
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->property("text").toString(), "AUTO");
    m_model.setSKP(3, false);
    EXPECT_EQ(source->property("text").toString(), "MAN");
    m_model.setSKP(3, true);
    EXPECT_EQ(source->property("text").toString(), "AUTO");
    // The box says what it stands for.
    EXPECT_TRUE(box->property("explanation").toString().startsWith("Position error (RMS) as the positioning sensor"))
        << box->property("explanation").toString().toStdString();
}

// "RMS" and its source are drawn as title and subscript: styled text has no subscript and ran them
// together as "RMSAUTO". The source is smaller, its baseline below the title's, right after it; both
// stand inside the box and clear of the value, in a narrow column (one line) as in a wide one.
TEST_F(NavigationPanelViewTest, TheRmsSourceIsDrawnAsASubscript)
{
    for (qreal const width : {150.0, 300.0}) {
        SCOPED_TRACE(width);
        delete m_page;
        ASSERT_NE(m_page = harness.create(QStringLiteral("qrc:/common/qml/NavigationWidget/NavigationWidget.qml"),
                                          {{"width", width}}),
                  nullptr);
        auto* box = qobject_cast<QQuickItem*>(child("rmsBox"));
        auto* title = qobject_cast<QQuickItem*>(child("rmsTitleText"));
        auto* source = qobject_cast<QQuickItem*>(child("rmsSubscript"));
        auto* value = qobject_cast<QQuickItem*>(child("rmsValue"));
        ASSERT_TRUE(box && title && source && value);
        EXPECT_EQ(title->property("text").toString(), "RMS");
        EXPECT_EQ(source->property("text").toString(), "AUTO");
        // Where the glyphs are drawn, in the box's coordinates.
        auto const drawn = [box](QQuickItem* text) {
            return text->mapRectToItem(box, QRectF(0, 0, text->property("contentWidth").toReal(),
                                                   text->property("contentHeight").toReal()));
        };
        auto const baseline = [box](QQuickItem* text) {
            return text->mapToItem(box, QPointF(0, text->baselineOffset())).y();
        };
        EXPECT_GT(baseline(source), baseline(title) + 1.5) << "the subscript's baseline below the title's";
        EXPECT_GE(drawn(source).left(), drawn(title).right() - 0.5) << "not over the title";
        EXPECT_LE(drawn(source).left(), drawn(title).right() + 4) << "right after it";
        EXPECT_LT(source->property("font").value<QFont>().pixelSize(), title->property("font").value<QFont>().pixelSize());
        QRectF const inside(0, 0, box->width(), box->height());
        for (QQuickItem* text : {title, source, value})
            EXPECT_TRUE(inside.adjusted(-0.5, -0.5, 0.5, 0.5).contains(drawn(text))) << text->objectName().toStdString();
        EXPECT_FALSE(drawn(value).intersects(drawn(title)));
        EXPECT_FALSE(drawn(value).intersects(drawn(source)));
    }
}

// Without a reported error the box says "N/D", not "0.0m" (which read as a perfect fix): an RMS taken
// from the sensor is in error until the sensor reports one. The box keeps its colours by state.
TEST_F(NavigationPanelViewTest, TheRmsBoxSaysNotReportedUntilTheSensorReportsAndKeepsItsColours)
{
    using velmora::ecs::settings::VesselSettings;
    using State = NavigationWidgetModel::E_DataTypeState;
    open();
    auto* box = qobject_cast<QQuickItem*>(child("rmsBox"));
    QObject* value = child("rmsValue");
    ASSERT_TRUE(box && value);
    auto const style = [this](char const* expression) {
        return QQmlExpression(qmlContext(m_page), m_page, QString::fromLatin1(expression)).evaluate().value<QColor>();
    };
    QColor const normal = style("styles.naviWidget.colorSkpBackground");
    QColor const warning = style("styles.alertMostDangerousWidget.colorWarningBlink");
    QColor const alarm = style("styles.alertMostDangerousWidget.colorAlarmBlink");
    struct Case {
        bool fromSensor;
        State state;
        char const* text;
        QColor colour;
    };
    Case const cases[] = {
        {true, NavigationWidgetModel::DataState_Error, "N/D", alarm}, // at start, or since the sensor switched
        {true, NavigationWidgetModel::DataState_Normal, "2.0m", normal},
        {true, NavigationWidgetModel::DataState_Warning, "2.0m", warning},
        {false, NavigationWidgetModel::DataState_Normal, "2.0m", normal},
        {false, NavigationWidgetModel::DataState_Error, "2.0m", alarm}, // the officer's value stands
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fromSensor << " " << c.state);
        m_owner->vesselSettings()->setSetting(VesselSettings::RMS_FROM_SENSOR, c.fromSensor);
        emit m_model.skpStateChanged(c.state);
        EXPECT_EQ(value->property("text").toString(), QString::fromLatin1(c.text));
        EXPECT_EQ(box->property("color").value<QColor>(), c.colour);
    }
}

// The RMS editor is made at the box's first click, not with the panel; it opens with the value entered
// by hand before, and an entry made there becomes the manual RMS.
TEST_F(NavigationPanelViewTest, TheRmsBoxOpensTheEditorWithTheManualValueAndStoresTheEntry)
{
    using velmora::ecs::settings::VesselSettings;
    VesselSettings* vessel = m_owner->vesselSettings();
    vessel->setSetting(VesselSettings::RMS_FROM_SENSOR, true);
    vessel->setSetting(VesselSettings::MANUAL_RMS, 7);
    open();
    EXPECT_EQ(m_page->findChild<QObject*>("rmsEditor"), nullptr) << "made before it is wanted";
    click("rmsBox");
    QObject* editor = m_page->findChild<QObject*>("rmsEditor");
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(testsupport::waitFor([editor] { return editor->property("opened").toBool(); }, "the editor open"));
    QObject* spin = child("rmsSpin");
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->property("value").toInt(), 7);
    spin->setProperty("value", 4);
    click("rmsManual");
    EXPECT_EQ(vessel->getSetting(VesselSettings::MANUAL_RMS).toInt(), 4);
    EXPECT_FALSE(vessel->getSetting(VesselSettings::RMS_FROM_SENSOR).toBool());
    EXPECT_TRUE(testsupport::waitFor([editor] { return !editor->property("visible").toBool(); }, "the editor closed"));
    // A second click opens the same editor again.
    click("rmsBox");
    EXPECT_EQ(m_page->findChild<QObject*>("rmsEditor"), editor);
    EXPECT_TRUE(testsupport::waitFor([editor] { return editor->property("opened").toBool(); }, "the editor open again"));
}

// The sensors' names are whole and as large as the texts beside them, in the side column of a
// 1280x800 window (150 pixels) as in a wide one; the mode under POS is whole too.
TEST_F(NavigationPanelViewTest, SensorNamesAndThePositionModeAreWholeAndReadable)
{
    struct Role { char const* cell; NavigationWidgetModel::E_NavDataRoles role; };
    for (qreal const width : {150.0, 300.0}) {
        ASSERT_NE(m_page = harness.create(QStringLiteral("qrc:/common/qml/NavigationWidget/NavigationWidget.qml"),
                                          {{"width", width}}),
                  nullptr);
        for (Role const r : {Role{"COG", NavigationWidgetModel::COG_ROLE}, Role{"HDG", NavigationWidgetModel::HDG_ROLE},
                             Role{"DPT", NavigationWidgetModel::DPT_ROLE}, Role{"POS", NavigationWidgetModel::POS_ROLE}}) {
            for (char const* name : {"GNSS receiver", "Gyro compass", "Anemometer", "Echo sounder"}) {
                SCOPED_TRACE(testing::Message() << width << " " << r.cell << " " << name);
                emit m_model.dataTypeSensorChanged(r.role, NavigationWidgetModel::DataState_Normal, name);
                QCoreApplication::processEvents();
                auto* cellItem = qobject_cast<QQuickItem*>(cell(r.cell));
                ASSERT_NE(cellItem, nullptr);
                auto* shown = qobject_cast<QQuickItem*>(testsupport::findItem(cellItem, "cellSensor"));
                ASSERT_NE(shown, nullptr);
                EXPECT_TRUE(shown->isVisible());
                EXPECT_EQ(shown->property("text").toString(), name);
                EXPECT_FALSE(shown->property("truncated").toBool());
                // Whole at its own size, which is that of the position's mode beside it: not shrunk.
                EXPECT_LE(shown->implicitWidth(), shown->width() + 0.5);
                EXPECT_GE(shown->property("font").value<QFont>().pixelSize(), 10);
                QRectF const inCell = shown->mapRectToItem(cellItem, QRectF(0, 0, shown->width(), shown->height()));
                EXPECT_TRUE(QRectF(0, 0, cellItem->width(), cellItem->height()).contains(inCell));
            }
        }
        auto* mode = qobject_cast<QQuickItem*>(testsupport::findItem(qobject_cast<QQuickItem*>(cell("POS")),
                                                                     "cellPositionInfo"));
        ASSERT_NE(mode, nullptr);
        for (char const* text : {"Autonom", "Precise", "Manual", "Not valid"}) {
            emit m_model.dataTypeDataChanged(NavigationWidgetModel::POS_ROLE, NavigationWidgetModel::DataState_Normal,
                                             text);
            QCoreApplication::processEvents();
            EXPECT_EQ(mode->property("text").toString(), text);
            EXPECT_FALSE(mode->property("truncated").toBool()) << width << " " << text;
            // Shrunk to the column at most to 9 of its 10 pixels.
            EXPECT_GE(mode->width() + 0.5, 0.9 * mode->implicitWidth()) << width << " " << text;
        }
        delete m_page;
        m_page = nullptr;
    }
}

TEST_F(NavigationPanelViewTest, TheWaterAreaWaitsForTheScene)
{
    open();
    EXPECT_EQ(cell("WATER AREA")->property("valueText").toString(), "N/D<br>N/D");
    m_model.setAreaName("Velmholm sound");
    m_model.setDistMark(DistanceMarkInfo{true, 350, "Km 12"});
    EXPECT_EQ(cell("WATER AREA")->property("valueText").toString(), "Km 12 +350 m<br>Velmholm sound");
}

TEST_F(NavigationPanelViewTest, SensorTroublesShowBehindTheirButton)
{
    open();
    EXPECT_FALSE(visible("troublesButton"));
    m_model.sensorStatusAdded({"GPS1", 0, velmora::sensors::LatLon, ""});
    ASSERT_TRUE(visible("troublesButton"));
    click("troublesButton");
    EXPECT_TRUE(visible("sensorsStatus"));
    EXPECT_EQ(child("sensorsStatus")->property("lines").toStringList(), QStringList{"GPS1 sensor LAT/LON lost"});
    m_model.sensorStatusRemoved({"GPS1", 0, velmora::sensors::LatLon, ""});
    EXPECT_FALSE(visible("troublesButton"));
}

TEST_F(NavigationPanelViewTest, TheWaterLevelCellShowsTheActivatedPost)
{
    velmora::ecs::gui::WaterpostsModel posts;
    harness.engine()->rootContext()->setContextProperty("WaterpostsModel", &posts);
    open();
    QObject* wl = cell("WL");
    ASSERT_NE(wl, nullptr);
    EXPECT_FALSE(wl->property("visible").toBool()) << "no catalogue entry places the cell";
    EXPECT_EQ(cellOrder(m_page), kAllCells);
    m_page->setProperty("showWaterLevel", true);
    EXPECT_TRUE(wl->property("visible").toBool());
    EXPECT_EQ(wl->property("valueText").toString(), "N/D") << "no activated post";

    double const nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        char const* name;
        double altitude;
        double level;
        char const* text;
    };
    for (Case const& c : {Case{"Km 14 Velm", 100.0, 1.5, "<b>100</b><small>.00</small>/101.5<br>Km 14 Velm"},
                          Case{"Km 14 Velm", 12.345, -0.3, "<b>12</b><small>.35</small>/12.0<br>Km 14 Velm"},
                          Case{"Km 14 Velm", 100.0, nan, "<b>100</b><small>.00</small>/ - <br>Km 14 Velm"},
                          Case{"Km 14 Velm", nan, 1.0, "N/D"},
                          Case{"", 100.0, 1.0, "N/D"}}) {
        // The altitude comes first, as the model sets it on activation; the name or the level
        // announces the change.
        posts.setActivatedPostAlt(c.altitude);
        posts.setActivatedPostMarkLevel(c.level);
        posts.setActivatedPostName(QString::fromUtf8(c.name));
        emit posts.activatedPostMarkLevelChanged();
        EXPECT_EQ(wl->property("valueText").toString(), c.text) << c.name << " " << c.altitude << " " << c.level;
    }
    delete m_page;
    m_page = nullptr;
    harness.engine()->rootContext()->setContextProperty("WaterpostsModel", nullptr);
}

TEST_F(NavigationPanelViewTest, TheDateRowShowsTheSystemZoneOnceTheTimeModelIsPublished)
{
    open();
    EXPECT_EQ(child("navTimeZone")->property("text").toString(), "") << "no zone without the time model";
    delete m_page;
    m_page = nullptr;
    velmora::ecs::gui::TimeSettingModel time;
    harness.engine()->rootContext()->setContextProperty("TimeSettingModel", &time);
    open();
    EXPECT_EQ(child("navTimeZone")->property("text").toString(), "UTC+00:00") << "the test's zone is UTC";
    delete m_page;
    m_page = nullptr;
    harness.engine()->rootContext()->setContextProperty("TimeSettingModel", nullptr);
}

} // namespace
