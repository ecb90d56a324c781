// The user markers' table: numbering and order, distance and bearings from own ship, position
// edits, the markers layers of both scenes, and what happens without the markers module.

#include "ChartModelsFixture.h"

#include "SimMarkersDatabase.h"
#include "alerts/MarkersModel.h"
#include "core/ecsUtils.h"

#include <QAbstractItemModelTester>

namespace scenetest {
namespace {

using velmora::ecs::gui::MarkersModel;

// The stand-in store, counting its updates.
class CountingStore : public sim::SimMarkersDatabase {
public:
    // Each write is counted before it is passed on, so tests see how often the model writes to the
    // store.
    bool updateMarker(Marker const& marker) override
    {
        ++updates;
        return SimMarkersDatabase::updateMarker(marker);
    }
    int updates = 0;
};

// The stand-in engine, whose inverse task fails towards one position.
class PartlyMeasuringEngine : public sim::SimSdkManager {
public:
    // Only the single position held in unmeasurable fails; every other pair goes to the base
    // engine.
    bool inverseGeodesic(QGeoCoordinate const& from, QGeoCoordinate const& to, double& distance, double& azimuthFrom,
                         double& azimuthTo) const override
    {
        if (to == unmeasurable)
            return false;
        return SimSdkManager::inverseGeodesic(from, to, distance, azimuthFrom, azimuthTo);
    }
    QGeoCoordinate unmeasurable;
};

// The fields after the position are zero.
Marker marker(int number, double latitude, double longitude)
{
    return Marker{number, QGeoCoordinate(latitude, longitude), 0, 0, 0};
}

class MarkersModelTest : public ChartModelsFixture {
protected:
    void SetUp() override
    {
        ChartModelsFixture::SetUp();
        // Own ship sits at kShip before each test.
        shipAt(kShip);
    }
    // A model over a store holding these markers, in this order.
    std::unique_ptr<MarkersModel> model(std::vector<Marker> const& stored, bool withStore = true)
    {
        // Each call makes a fresh store, so m_store belongs to the most recently built model.
        m_store = std::make_shared<CountingStore>();
        for (Marker const& m : stored)
            m_store->addMarker(m);
        // With withStore false the database callback gives null, as if the markers module were
        // absent.
        auto made = std::make_unique<MarkersModel>(nullptr, [this, withStore] {
            return withStore ? std::shared_ptr<IMarkersDatabase>(m_store) : nullptr;
        });
        // The model reaches own ship, the scene gui and the engine only through these callbacks.
        made->setAccess({[this] { return m_ship.get(); }, [this] { return &m_sceneGui; },
                         [this] { return std::shared_ptr<ISdkManager>(m_engine); }});
        // Checks the model's contract while it lives; the next call to model() replaces it.
        m_tester = std::make_unique<QAbstractItemModelTester>(made.get());
        return made;
    }
    static std::vector<int> numbers(MarkersModel const& model)
    {
        std::vector<int> found;
        for (int row = 0; row < model.rowCount(); ++row)
            found.push_back(model.data(model.index(row, 0), MarkersModel::IndexRole).toInt());
        return found;
    }
    static QString text(MarkersModel const& model, int row, int role)
    {
        // Every role is read from column 3.
        return model.data(model.index(row, 3), role).toString();
    }
    sim::SimMarkersLayer* layer(sim::SceneFBO* item) const
    {
        // The pointer dynamic_cast gives null when layer 1 of the scene is not a markers layer.
        return dynamic_cast<sim::SimMarkersLayer*>(item->simScene().getLayer(1));
    }

    QGeoCoordinate const kShip{60.0, 5.0};
    std::shared_ptr<CountingStore> m_store;
    std::shared_ptr<PartlyMeasuringEngine> m_engine = std::make_shared<PartlyMeasuringEngine>();
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

TEST_F(MarkersModelTest, NumbersFillTheGapsAndAFifthMarkerIsIgnored)
{
    // Each case lists the stored markers in store order, the numbers deleted first, the table
    // before one marker is created and the table after.
    struct Case {
        char const* name;
        std::vector<Marker> stored;
        std::vector<int> deleted;
        std::vector<int> loaded;   // the table before the creation: the store's order
        std::vector<int> after;
    } const cases[] = {
        {"1, 2 and 4 stored", {marker(4, 60.1, 5.1), marker(1, 60.2, 5.2), marker(2, 60.3, 5.3)}, {},
         {4, 1, 2}, {1, 2, 3, 4}},
        {"2 of 1-2-3 deleted", {marker(1, 60.1, 5.1), marker(2, 60.2, 5.2), marker(3, 60.3, 5.3)}, {2},
         {1, 3}, {1, 2, 3}},
        {"four stored", {marker(1, 60.1, 5.1), marker(2, 60.2, 5.2), marker(3, 60.3, 5.3), marker(4, 60.4, 5.4)},
         {}, {1, 2, 3, 4}, {1, 2, 3, 4}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        auto markers = model(c.stored);
        for (int number : c.deleted)
            markers->deleteMarker(number);
        EXPECT_EQ(numbers(*markers), c.loaded);
        markers->createMarker(QGeoCoordinate(60.05, 5.05));
        // After a creation the table is sorted by number, and the new marker takes the lowest free
        // number: {4, 1, 2} plus 3 gives 1 to 4, and {1, 3} plus 2 gives 1 to 3; with four stored
        // the fifth is dropped.
        EXPECT_EQ(numbers(*markers), c.after);
        // The store matches the table, so a dropped fifth marker is not written either.
        EXPECT_EQ(m_store->markers().size(), c.after.size());
    }
    // The new marker sits in its number's row.
    auto markers = model({marker(1, 60.1, 5.1), marker(3, 60.3, 5.3)});
    markers->createMarker(QGeoCoordinate(60.05, 5.05));
    // Numbers 1 and 3 leave 2 free, so the new marker lands in row 1.
    EXPECT_EQ(markers->markers()[1].position, QGeoCoordinate(60.05, 5.05));
}

TEST_F(MarkersModelTest, DistanceAndBearingsAreMeasuredFromOwnShip)
{
    // One mile due north, half a mile due east.
    QGeoCoordinate north;
    QGeoCoordinate east;
    // Bearing 0 and distance 1, then bearing 90 and distance 0.5, from the ship.
    ASSERT_TRUE(m_engine->directGeodesic(kShip, 0, 1.0, north));
    ASSERT_TRUE(m_engine->directGeodesic(kShip, 90, 0.5, east));
    auto markers = model({Marker{1, north, 0, 0, 0}, Marker{2, east, 0, 0, 0}});
    QSignalSpy changes(markers.get(), &QAbstractItemModel::dataChanged);
    // initialize() fills every row and emits one dataChanged for all of them.
    markers->initialize();
    EXPECT_EQ(changes.count(), 1);
    // Distances drop trailing zeros ("1", "0.5") and bearings show two decimals; the east marker's
    // reverse bearing is checked only up to "270.".
    EXPECT_EQ(text(*markers, 0, MarkersModel::DistanceRole), "1");
    EXPECT_EQ(text(*markers, 0, MarkersModel::PelengRole), QString("0.00°"));
    EXPECT_EQ(text(*markers, 0, MarkersModel::ReversePelengRole), QString("180.00°"));
    EXPECT_EQ(text(*markers, 1, MarkersModel::DistanceRole), "0.5");
    EXPECT_EQ(text(*markers, 1, MarkersModel::PelengRole), QString("90.00°"));
    EXPECT_TRUE(text(*markers, 1, MarkersModel::ReversePelengRole).startsWith("270."));
    EXPECT_EQ(text(*markers, 0, MarkersModel::LatRole), velmora::ecs::ecsUtils::latToStr(north.latitude()));
    // Column 0 has no DisplayRole: values come only through the named roles.
    EXPECT_FALSE(markers->data(markers->index(0, 0), Qt::DisplayRole).isValid());

    // Both scenes draw the markers with own ship's position; a move of own ship redraws them.
    for (sim::SceneFBO* item : {m_main, m_overview}) {
        // Each scene's layer 1 got setMarkers once, with kShip as its first argument.
        ASSERT_EQ(layer(item)->markers().size(), 2u);
        std::vector<sim::EngineCall> const calls = layer(item)->journal().calls("setMarkers");
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].first.value<QGeoCoordinate>(), kShip);
    }
    // Moving own ship onto marker 2 recomputes it to "0", and the overview layer gets a second
    // setMarkers.
    shipAt(east);
    EXPECT_EQ(text(*markers, 1, MarkersModel::DistanceRole), "0");
    EXPECT_EQ(layer(m_overview)->journal().calls("setMarkers").size(), 2u);

    // A marker the engine cannot measure keeps its values; the others follow.
    m_engine->unmeasurable = east;
    // Back at kShip, marker 2 cannot be measured and keeps "0", while marker 1 is measured again
    // as "1".
    shipAt(kShip);
    EXPECT_EQ(text(*markers, 1, MarkersModel::DistanceRole), "0");
    EXPECT_EQ(text(*markers, 0, MarkersModel::DistanceRole), "1");
}

TEST_F(MarkersModelTest, PositionEditsAreLimitedSignedAndWrittenOnlyOnAChange)
{
    // Values are limited to 90 and 180, south and west are negative, and minutes become fractions:
    // 55°30.600' is 55 + 30.6 / 60 = 55.51.
    struct Case {
        char const* text;
        bool latitude;
        double stored;
    } const cases[] = {
        {"95°00.000'N", true, 90.0},
        {"12°30.000'S", true, -12.5},
        {"55°30.600'N", true, 55.51},
        {"181°00.000'E", false, 180.0},
        {"004°30.000'W", false, -4.5},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.text);
        auto markers = model({marker(1, 60.1, 5.1)});
        if (c.latitude)
            markers->setMarkerLatitude(0, c.text);
        else
            markers->setMarkerLongitude(0, c.text);
        QGeoCoordinate const position = m_store->markers().at(0).position;
        EXPECT_NEAR(c.latitude ? position.latitude() : position.longitude(), c.stored, 1e-12);
        // The model's copy matches what the store received.
        EXPECT_EQ(markers->markers().at(0).position, position);
        // One write per text: the repeat below equals the stored value and is not written.
        EXPECT_EQ(m_store->updates, 1);
        // The same value again writes nothing.
        if (c.latitude)
            markers->setMarkerLatitude(0, c.text);
        else
            markers->setMarkerLongitude(0, c.text);
        EXPECT_EQ(m_store->updates, 1);
    }
    // A text that is no position, or a row outside the table, changes nothing.
    auto markers = model({marker(1, 60.1, 5.1)});
    // Unparseable text, and rows 1 and -1 of a one-row table, leave the store untouched.
    markers->setMarkerLatitude(0, "ab°cd'N");
    markers->setMarkerLatitude(1, "50°00.000'N");
    markers->setMarkerLongitude(-1, "050°00.000'E");
    EXPECT_EQ(m_store->updates, 0);
    EXPECT_EQ(markers->markers().at(0).position, QGeoCoordinate(60.1, 5.1));
}

TEST_F(MarkersModelTest, RowsOutsideTheTableAreLoggedAndIgnored)
{
    auto markers = model({marker(1, 60.1, 5.1), marker(2, 60.2, 5.2)});
    for (int row : {-1, 2, 7}) {
        SCOPED_TRACE(row);
        // The capture restarts before each call, so each log check sees only that call's message.
        restartCapture();
        markers->btnMarkerDeleteClicked(row);
        EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "row is larger than markers size"));
        restartCapture();
        markers->markerCenterMap(row);
        EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "row is larger than markers size"));
    }
    // Neither the rows nor the store changed; a valid row still deletes.
    EXPECT_EQ(markers->rowCount(), 2);
    markers->btnMarkerDeleteClicked(1);
    EXPECT_EQ(numbers(*markers), std::vector<int>{1});
    EXPECT_EQ(m_store->markers().size(), 1u);
}

TEST_F(MarkersModelTest, TheCentreOfTheChartGetsAMarkerAndAMarkerCentresTheChart)
{
    auto markers = model({});
    QGeoCoordinate centre;
    ASSERT_TRUE(mainScene().getCenter(centre));
    // The marker takes the centre read just before, with number 1.
    markers->placeMarkerInCenter();
    ASSERT_EQ(markers->rowCount(), 1);
    EXPECT_EQ(markers->markers()[0].position, centre);
    markers->createMarker(QGeoCoordinate(60.3, 4.7));
    // Row 1 is the second marker, at 60.3 N 4.7 E, which becomes the scene's centre.
    markers->markerCenterMap(1);
    ASSERT_TRUE(mainScene().getCenter(centre));
    EXPECT_NEAR(centre.latitude(), 60.3, 1e-9);
    EXPECT_NEAR(centre.longitude(), 4.7, 1e-9);
}

// "Set" on a chart that was not moved would put each marker on the one before: a marker on the
// spot of another is refused with a text naming that marker, told on the markers widget and not
// among the chart's messages; a spot a few metres off is a new spot.
TEST_F(MarkersModelTest, AMarkerOnTheSpotOfAnotherIsRefusedOnTheWidget)
{
    auto markers = model({marker(2, 60.1, 5.1)});
    QSignalSpy told(markers.get(), &MarkersModel::showInfo);
    m_sceneGui.messages.clear();
    // This is the spot of marker 2: no row is added, nothing is stored, and one showInfo text
    // names marker 2.
    markers->createMarker(QGeoCoordinate(60.1, 5.1));
    EXPECT_EQ(numbers(*markers), std::vector<int>{2});
    EXPECT_EQ(m_store->markers().size(), 1u);
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told.takeFirst().at(0).toString(),
              "Marker 2 is already there: move the chart, or click on the chart where the new marker belongs");

    // The first press places marker 1 at the centre; three more presses at the unchanged centre
    // each bring the refusal naming marker 1, and none of them adds a chart message.
    markers->placeMarkerInCenter();
    ASSERT_EQ(markers->rowCount(), 2);
    for (int press = 0; press < 3; ++press)
        markers->placeMarkerInCenter();
    EXPECT_EQ(markers->rowCount(), 2);
    ASSERT_EQ(told.size(), 3);
    EXPECT_TRUE(told.at(0).at(0).toString().startsWith("Marker 1 is already there"));
    EXPECT_TRUE(m_sceneGui.messages.isEmpty());

    // About 10 m north of marker 2: a spot of its own, placed without a word.
    told.clear();
    // At 1852 m per minute of arc, a degree of latitude is 111120 m, so this is about 10 m north;
    // the new marker takes number 3.
    markers->createMarker(QGeoCoordinate(60.1 + 10.0 / 111120.0, 5.1));
    EXPECT_EQ(numbers(*markers), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(told.isEmpty());
}

TEST_F(MarkersModelTest, WithoutTheMarkersModuleEveryChangeStops)
{
    auto markers = model({marker(1, 60.1, 5.1)}, false);
    // The missing store is logged as soon as the model is built, and the table stays empty.
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "markersDB is nullptr"));
    EXPECT_EQ(markers->rowCount(), 0);
    restartCapture();
    markers->createMarker(QGeoCoordinate(60.2, 5.2));
    markers->deleteMarker(1);
    EXPECT_EQ(markers->rowCount(), 0);
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "markersDB is nullptr"));
    // The store made in model() still holds its one marker: neither change reached it.
    EXPECT_EQ(m_store->markers().size(), 1u);
}

TEST_F(MarkersModelTest, TheButtonFlagsSignalOnlyChanges)
{
    auto markers = model({});
    QSignalSpy place(markers.get(), &MarkersModel::btnPlacePressedChanged);
    QSignalSpy replace(markers.get(), &MarkersModel::btnReplacePressedChanged);
    // Only the first true on the place button signals; the replace button signals nothing for
    // false, so false is its starting value.
    markers->setBtnPlacePressed(true);
    markers->setBtnPlacePressed(true);
    markers->setBtnReplacePressed(false);
    EXPECT_EQ(place.count(), 1);
    EXPECT_EQ(replace.count(), 0);
}

} // namespace
} // namespace scenetest
