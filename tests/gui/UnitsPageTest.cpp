// The units page: unit boxes writing the ECS settings, which boxes follow changes made elsewhere,
// the date format, the sensor clock and the time zone chooser over the time model.

#include "SettingsPagesFixture.h"

#include "service/TimeSettingModel.h"

#include <QQuickItem>

#include <ctime>
#include <vector>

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
            property bool refuse: false
            property string clockQuestion: ""
            property var answers: []
            property string failure: ""
            signal timeZoneChangedSignal(bool success)
            function answerClockQuestion(setClock) { answers = answers.concat([setClock]); clockQuestion = ""; return setClock }
            function zoneFailure() { return failure }
            function timeZoneIds() {
                return ["UTC", "Europe/Berlin", "America/New_York", "Europe/Oslo", "America/Argentina/Salta",
                        "Europe/Isle_of_Man"]
            }
            function getCurrentTimeZone() { return zone }
            function getCurrentTimeZoneDescription() { return "UTC+01:00" }
            function getTimeZoneDescription(id) { return "about " + id }
            function changeTimeZone(id) { changedTo = id; return !refuse }
            function getGnssTime() { return "" }
            function synchronizeGNSSTime() { return false }
            function clockRefusal() { return "The sensor's time is not yet confirmed by successive fixes" }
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
    // Written as the clock writes the date ("2026.12.14" for the second).
    EXPECT_EQ(child("comboBoxDateFormat")->property("model").toStringList(),
              (QStringList{"dd.mm.yyyy", "yyyy.mm.dd", "mm.dd.yyyy"}));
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
    EXPECT_EQ(entries("regionList"), (QStringList{"UTC", "Europe", "America"}));
    EXPECT_EQ(entries("cityList"), (QStringList{"Berlin", "Oslo", "Isle of Man"}));
    EXPECT_EQ(child("cityList")->property("currentIndex").toInt(), 1);
    child("cityList")->setProperty("currentIndex", 0);
    click("buttonApplyZone");
    EXPECT_EQ(m_time->property("changedTo").toString(), "Europe/Berlin");
    EXPECT_FALSE(visible("timeZoneChooser"));
    EXPECT_TRUE(m_menu.btnBackIsVisible());
    EXPECT_TRUE(notices().isEmpty()) << "nothing is said before the tool answers";
    QMetaObject::invokeMethod(m_time, "timeZoneChangedSignal", Q_ARG(bool, true));
    EXPECT_EQ(notices(), QStringList{"The time zone is now Europe/Berlin"});

    // A failed and a refused change are told as such.
    click("buttonChangeTimezone");
    child("cityList")->setProperty("currentIndex", 2);
    click("buttonApplyZone");
    EXPECT_EQ(m_time->property("changedTo").toString(), "Europe/Isle_of_Man");
    QMetaObject::invokeMethod(m_time, "timeZoneChangedSignal", Q_ARG(bool, false));
    m_time->setProperty("refuse", true);
    click("buttonChangeTimezone");
    click("buttonApplyZone");
    EXPECT_EQ(notices(), (QStringList{"The time zone is now Europe/Berlin",
                                      "The time zone was not changed to Europe/Isle_of_Man",
                                      "The time zone was not changed to Europe/Isle_of_Man"}));

    // A change the model knows why it failed is told in its words.
    m_time->setProperty("refuse", false);
    m_time->setProperty("failure", "Time zone not changed: the system tool did not answer");
    click("buttonChangeTimezone");
    click("buttonApplyZone");
    QMetaObject::invokeMethod(m_time, "timeZoneChangedSignal", Q_ARG(bool, false));
    EXPECT_EQ(notices().value(3), "Time zone not changed: the system tool did not answer");
}

TEST_F(UnitsPageTest, UtcIsOfferedToReturnToAndChosenWhenItIsTheZone)
{
    m_time->setProperty("zone", "UTC");
    open();
    EXPECT_EQ(entries("regionList").value(child("regionList")->property("currentIndex").toInt()), "UTC");
    EXPECT_EQ(entries("cityList"), QStringList{"UTC"});
    EXPECT_TRUE(enabled("buttonApplyZone"));
    click("buttonChangeTimezone");
    click("buttonApplyZone");
    EXPECT_EQ(m_time->property("changedTo").toString(), "UTC");
}

TEST_F(UnitsPageTest, ARefusedSynchronisationSaysWhy)
{
    open();
    click("buttonSyncBySensor");
    EXPECT_EQ(notices(), QStringList{"The sensor's time is not yet confirmed by successive fixes"});
}

TEST_F(UnitsPageTest, AGnssTimeBeyondTheWindowIsAskedAboutWithBothTimes)
{
    open();
    EXPECT_FALSE(visible("clockQuestion"));
    QString const question =
        "The sensor's time 12:00:02 31.12.2099 UTC is more than 24 h from the system clock 10:00:02 15.01.2025 UTC";
    m_time->setProperty("clockQuestion", question);
    EXPECT_TRUE(visible("clockQuestion"));
    EXPECT_EQ(child("labelClockQuestion")->property("text").toString(), question);
    click("buttonKeepClock");
    EXPECT_FALSE(visible("clockQuestion"));
    m_time->setProperty("clockQuestion", question);
    click("buttonSetClock");
    EXPECT_EQ(m_time->property("answers").toList(), (QVariantList{false, true}));
    EXPECT_EQ(notices(), QStringList{"The clock is set from the sensor's time"});
    EXPECT_FALSE(visible("clockQuestion"));
}

// The first shown item below `under` whose text is `text`, depth first.
QQuickItem* shownText(QQuickItem* under, QString const& text)
{
    for (QQuickItem* item : under->childItems()) {
        if (!item->isVisible())
            continue;
        if (item->property("text").toString() == text)
            return item;
        if (QQuickItem* found = shownText(item, text))
            return found;
    }
    return nullptr;
}

// Every label stands on the row of its control, to its left, with a clock question pending and
// without one, in the settings panel of a 1920 x 1080 and of a 1280 x 800 window: a hidden item of
// a grid gives its cell to the next one, which moved the tick box of the clock's sensor sync beside
// "Time Zone" and every later control one cell on.
TEST_F(UnitsPageTest, EveryLabelStandsOnTheRowOfItsControl)
{
    struct Pair {
        char const* label;
        char const* control;
    };
    // Two blocks, each read top down: the units, then the clock's controls.
    std::vector<std::vector<Pair>> const blocks = {
        {{"Distance", "comboBoxDistances"},
         {"Small distance", "comboBoxShortDistances"},
         {"Horizontal dimensions", "comboBoxHorizontalDimensions"},
         {"Height", "comboBoxHeight"},
         {"Vertical dimension", "comboBoxVerticalDimensions"},
         {"Depths", "comboBoxDepths"},
         {"Vessel velocity", "comboBoxVesselSpeed"},
         {"Current speed", "comboBoxCurrentSpeed"},
         {"Wind speed", "comboBoxWindSpeed"}},
        {{"Sync by sensor if diff > 5 s.", "checkBoxSync5Sec"},
         {"Time Zone", "buttonChangeTimezone"},
         {"Date format", "comboBoxDateFormat"}},
    };
    struct Size {
        char const* window;
        double sf;
        QSizeF page; // the settings panel's page area
    };
    Size const sizes[] = {{"1920x1080", 1.0, {1570, 420}}, {"1280x800", 0.9, {930, 300}}};
    char const* const question =
        "The sensor's time 12:00:02 31.12.2099 UTC is more than 24 h from the system clock 10:00:02 15.01.2025 UTC";
    for (Size const& size : sizes) {
        for (char const* pending : {"", question}) {
            SCOPED_TRACE(testing::Message() << size.window << (*pending ? " with" : " without") << " a question");
            harness.root()->setProperty("sf", size.sf);
            m_time->setProperty("clockQuestion", pending);
            m_page = harness.create(QStringLiteral("qrc:/common/qml/Settings/OrvaneSettingsPages/Units.qml"),
                                    {{"width", size.page.width()}, {"height", size.page.height()}});
            ASSERT_NE(m_page, nullptr);
            auto* page = qobject_cast<QQuickItem*>(m_page);
            ASSERT_EQ(visible("clockQuestion"), *pending != '\0');
            auto const rect = [page](QQuickItem* item) {
                return item->mapRectToItem(page, QRectF(0, 0, item->width(), item->height()));
            };
            // What stands wrong, one line a pair; empty once every pair stands right.
            auto const misplaced = [&] {
                QStringList wrong;
                for (std::vector<Pair> const& block : blocks) {
                    double above = -1;
                    for (Pair const& pair : block) {
                        QQuickItem* label = shownText(page, QString::fromUtf8(pair.label));
                        auto* control = qobject_cast<QQuickItem*>(child(pair.control));
                        if (!label || !control) {
                            wrong << QString("%1 or its control not shown").arg(pair.label);
                            continue;
                        }
                        QRectF const at = rect(label);
                        QRectF const controlAt = rect(control);
                        // The controls are laid out one row under the other (not yet while all stand at 0).
                        if (controlAt.top() <= above)
                            wrong << QString("%1: its control not below the one before").arg(pair.label);
                        above = controlAt.top();
                        if (at.center().y() < controlAt.top() || at.center().y() > controlAt.bottom()
                            || at.right() > controlAt.left())
                            wrong << QString("%1 at (%2, %3) beside a control at (%4, %5)")
                                         .arg(pair.label)
                                         .arg(at.right())
                                         .arg(at.center().y())
                                         .arg(controlAt.left())
                                         .arg(controlAt.top());
                    }
                }
                return wrong;
            };
            // The positioners lay the page out at the next polish.
            EXPECT_TRUE(testsupport::waitFor([&] { return misplaced().isEmpty(); }, "every label beside its control"))
                << misplaced().join('\n').toStdString();
            delete m_page;
            m_page = nullptr;
        }
    }
    harness.root()->setProperty("sf", 1.0);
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
    EXPECT_EQ(entries("regionList").value(child("regionList")->property("currentIndex").toInt()), "UTC")
        << "the test's zone is UTC";
    EXPECT_EQ(entries("cityList"), QStringList{"UTC"});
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
    EXPECT_EQ(regions.count("UTC"), 1);
    EXPECT_TRUE(entries("cityList").contains("Isle of Man"));
    EXPECT_EQ(regions.at(child("regionList")->property("currentIndex").toInt()), "Europe");
    EXPECT_TRUE(entries("cityList").contains("Berlin"));
    child("regionList")->setProperty("currentIndex", regions.indexOf("America"));
    QStringList const cities = entries("cityList");
    EXPECT_TRUE(cities.contains("New York"));
    EXPECT_FALSE(cities.contains("Argentina/Buenos_Aires"));
    EXPECT_FALSE(cities.contains("Buenos_Aires"));
}

} // namespace
