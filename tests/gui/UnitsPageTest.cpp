// The units page: unit boxes writing the ECS settings, which boxes follow changes made elsewhere,
// the date format, the sensor clock and the time zone chooser over the time model.

#include "SettingsPagesFixture.h"

#include "service/TimeSettingModel.h"

#include <ctime>

namespace {

using Ecs = velmora::ecs::settings::EcsSettings;

class UnitsPageTest : public guitest::SettingsPagesFixture {
protected:
    void SetUp() override
    {
        SettingsPagesFixture::SetUp();
        // The time model as the page sees it; remembers the zone it is asked to change to.
        m_time = stand_in(R"(QtObject {
            property string zone: "Europe/Oslo"
            property string changedTo: ""
            function timeZoneIds() {
                return ["UTC", "Europe/Berlin", "America/New_York", "Europe/Oslo", "America/Argentina/Salta"]
            }
            function getCurrentTimeZone() { return zone }
            function getCurrentTimeZoneDescription() { return "UTC+01:00" }
            function getTimeZoneDescription(id) { return "about " + id }
            function changeTimeZone(id) { changedTo = id }
            function getGnssTime() { return "" }
            function synchronizeGNSSTime() {}
            function isSyncGnssTime5secsDiff() { return true }
            function setSyncGnssTime5secsDiff(on) {}
        })");
        harness.engine()->rootContext()->setContextProperty("TimeSettingModel", m_time);
    }
    void TearDown() override
    {
        harness.engine()->rootContext()->setContextProperty("TimeSettingModel", nullptr);
        SettingsPagesFixture::TearDown();
    }
    void open() { createPage(QStringLiteral("OrvaneSettingsPages/Units.qml")); }
    int index(char const* box) const { return child(box)->property("currentIndex").toInt(); }
    void pick(char const* box, int entry)
    {
        child(box)->setProperty("currentIndex", entry);
        QMetaObject::invokeMethod(child(box), "activated", Q_ARG(int, entry));
    }
    QStringList entries(char const* list) const
    {
        QObject* view = child(list)->property("list").value<QObject*>();
        auto* model = qobject_cast<QAbstractItemModel*>(view->property("model").value<QObject*>());
        QStringList names;
        for (int row = 0; row < model->rowCount(); ++row)
            names << model->index(row, 0).data(model->roleNames().key("name")).toString();
        return names;
    }

    QObject* m_time = nullptr;
};

TEST_F(UnitsPageTest, BoxesShowAndWriteTheUnitKeys)
{
    ecs()->setSetting(Ecs::UNITS_DEPTH, 1, true);
    open();
    EXPECT_EQ(index("comboBoxDepths"), 1);
    EXPECT_EQ(index("comboBoxDistances"), 0);
    EXPECT_EQ(child("comboBoxHorizontalDimensions")->property("model").toStringList(),
              (QStringList{"m", "cm", "ft"}))
        << "centimetres with a Latin c, not the Cyrillic one";
    pick("comboBoxDistances", 1);
    EXPECT_EQ(ecs()->getSetting(Ecs::UNITS_DISTANCE).toInt(), 1);
    // The choices read as the window writes its dates.
    EXPECT_EQ(child("comboBoxDateFormat")->property("model").toStringList(),
              (QStringList{"dd.mm.yyyy", "yyyy.mm.dd", "mm.dd.yyyy"}));
    pick("comboBoxDateFormat", 2);
    EXPECT_EQ(ecs()->getSetting(Ecs::UNITS_DATE_FORMAT).toInt(), 2);
}

TEST_F(UnitsPageTest, OnlyDistanceAndSpeedBoxesFollowChangesMadeElsewhere)
{
    open();
    ecs()->setSetting(Ecs::UNITS_DISTANCE, 1, true);
    ecs()->setSetting(Ecs::UNITS_COURSE_SPEED, 0, true);
    ecs()->setSetting(Ecs::UNITS_DEPTH, 1, true);
    EXPECT_EQ(index("comboBoxDistances"), 1);
    EXPECT_EQ(index("comboBoxCurrentSpeed"), 0);
    EXPECT_EQ(index("comboBoxDepths"), 0);
}

TEST_F(UnitsPageTest, SensorTimeWithoutGnssTimeReadsNotDefined)
{
    open();
    ASSERT_TRUE(testsupport::waitFor(
        [&] { return child("labelSensorTime")->property("text").toString() == "Time from sensor: N/D"; },
        "the sensor time label"));
}

TEST_F(UnitsPageTest, ChooserListsRegionsAndCitiesAndAppliesTheChosenZone)
{
    open();
    click("buttonChangeTimezone");
    EXPECT_TRUE(visible("timeZoneChooser"));
    EXPECT_FALSE(m_menu.btnBackIsVisible());
    EXPECT_EQ(entries("regionList"), (QStringList{"Europe", "America"}));
    EXPECT_EQ(entries("cityList"), (QStringList{"Berlin", "Oslo"}));
    EXPECT_EQ(child("cityList")->property("currentIndex").toInt(), 1);
    child("cityList")->setProperty("currentIndex", 0);
    click("buttonApplyZone");
    EXPECT_EQ(m_time->property("changedTo").toString(), "Europe/Berlin");
    EXPECT_FALSE(visible("timeZoneChooser"));
    EXPECT_TRUE(m_menu.btnBackIsVisible());
}

TEST_F(UnitsPageTest, ZoneThatDoesNotSplitLeavesTheChooserEmpty)
{
    m_time->setProperty("zone", "UTC");
    open();
    EXPECT_TRUE(entries("regionList").isEmpty());
    EXPECT_TRUE(entries("cityList").isEmpty());
    EXPECT_FALSE(enabled("buttonApplyZone"));
}

TEST_F(UnitsPageTest, LoadsWithoutTheTimeModel)
{
    harness.engine()->rootContext()->setContextProperty("TimeSettingModel", nullptr);
    open();
    click("buttonChangeTimezone");
    EXPECT_FALSE(enabled("buttonApplyZone"));
}

TEST_F(UnitsPageTest, TheSystemsZonesOfferOnlyRegionAndCity)
{
    velmora::ecs::gui::TimeSettingModel model;
    harness.engine()->rootContext()->setContextProperty("TimeSettingModel", &model);
    open();
    click("buttonChangeTimezone");
    EXPECT_TRUE(entries("regionList").isEmpty()) << "the test's zone is UTC";
    EXPECT_TRUE(entries("cityList").isEmpty());
    EXPECT_FALSE(enabled("buttonApplyZone"));
    delete m_page;
    m_page = nullptr;

    // This process's zone only (TZ); the machine's stays as it is.
    qputenv("TZ", "Europe/Berlin");
    tzset();
    open();
    click("buttonChangeTimezone");
    QStringList const regions = entries("regionList");
    qputenv("TZ", "UTC");
    tzset();
    EXPECT_TRUE(regions.contains("Europe"));
    EXPECT_FALSE(regions.contains("UTC"));
    EXPECT_EQ(regions.at(child("regionList")->property("currentIndex").toInt()), "Europe");
    EXPECT_TRUE(entries("cityList").contains("Berlin"));
    child("regionList")->setProperty("currentIndex", regions.indexOf("America"));
    QStringList const cities = entries("cityList");
    EXPECT_TRUE(cities.contains("New_York"));
    EXPECT_FALSE(cities.contains("Argentina/Buenos_Aires"));
    EXPECT_FALSE(cities.contains("Buenos_Aires"));
}

} // namespace
