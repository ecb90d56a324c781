// The units page: unit boxes writing the ECS settings, which boxes follow changes made elsewhere,
// the date format, the sensor clock and the time zone chooser over the time model.

#include "SettingsPagesFixture.h"

namespace {

using Ecs = velmora::ecs::settings::EcsSettings;

// The time model as the page sees it; remembers the zone it is asked to change to.
class FakeTimeModel : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE QStringList timeZoneIds() const
    {
        return {"UTC", "Europe/Berlin", "America/New_York", "Europe/Oslo", "America/Argentina/Salta"};
    }
    Q_INVOKABLE QString getCurrentTimeZone() const { return zone; }
    Q_INVOKABLE QString getCurrentTimeZoneDescription() const { return "UTC+01:00"; }
    Q_INVOKABLE QString getTimeZoneDescription(QString const& id) const { return "about " + id; }
    Q_INVOKABLE void changeTimeZone(QString const& id) { changedTo = id; }
    Q_INVOKABLE QString getGnssTime() const { return {}; }
    Q_INVOKABLE void synchronizeGNSSTime() {}
    Q_INVOKABLE bool isSyncGnssTime5secsDiff() const { return true; }
    Q_INVOKABLE void setSyncGnssTime5secsDiff(bool) {}
    QString zone = "Europe/Oslo";
    QString changedTo;
};

class UnitsPageTest : public guitest::SettingsPagesFixture {
protected:
    void SetUp() override
    {
        SettingsPagesFixture::SetUp();
        harness.engine()->rootContext()->setContextProperty("TimeSettingModel", &m_time);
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

    FakeTimeModel m_time;
};

TEST_F(UnitsPageTest, BoxesShowAndWriteTheUnitKeys)
{
    ecs()->setSetting(Ecs::UNITS_DEPTH, 1, true);
    open();
    EXPECT_EQ(index("comboBoxDepths"), 1);
    EXPECT_EQ(index("comboBoxDistances"), 0);
    EXPECT_EQ(child("comboBoxHorizontalDimensions")->property("model").toStringList(),
              (QStringList{"m", QStringLiteral("\u0441m"), "ft"}));
    pick("comboBoxDistances", 1);
    EXPECT_EQ(ecs()->getSetting(Ecs::UNITS_DISTANCE).toInt(), 1);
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
    EXPECT_EQ(m_time.changedTo, "Europe/Berlin");
    EXPECT_FALSE(visible("timeZoneChooser"));
    EXPECT_TRUE(m_menu.btnBackIsVisible());
}

TEST_F(UnitsPageTest, ZoneThatDoesNotSplitLeavesTheChooserEmpty)
{
    m_time.zone = "UTC";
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

} // namespace

#include "UnitsPageTest.moc"
