// The sensor trouble list of the navigation data panel: one entry per distinct trouble, removed
// by its end, worded by kind with the sensor, the sentence or the data type's name.

#include "TestSupport.h"

#include "alerts/NavigationWidgetModel.h"

#include <QSignalSpy>

namespace {

using velmora::ecs::gui::NavigationWidgetModel;
using velmora::sensors::SensorDatatype;
using velmora::sensors::SensorTrouble;

// Builds a trouble with sensor GPS1 and an empty sentence by default. The datatype is cast from
// int, so tests can also pass values that have no named enumerator.
SensorTrouble trouble(std::int32_t kind, int datatype, std::string sentence = "", std::string sensor = "GPS1")
{
    return SensorTrouble{std::move(sensor), kind, static_cast<SensorDatatype>(datatype), std::move(sentence)};
}

class SensorTroublesTest : public testsupport::Test {
protected:
    NavigationWidgetModel model;
    // Counts each sensorsStatusChanged emission, one per change to the list.
    QSignalSpy changed{&model, &NavigationWidgetModel::sensorsStatusChanged};
};

TEST_F(SensorTroublesTest, EachDistinctTroubleIsListedOnce)
{
    model.sensorStatusAdded(trouble(0, 0));
    // An identical second add is ignored and emits nothing, so the count stays at 1.
    model.sensorStatusAdded(trouble(0, 0));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(model.sensorsStatusList(), QStringList{"GPS1 sensor LAT/LON lost"});

    // Differing only in the sentence: two troubles.
    model.sensorStatusAdded(trouble(1, 0, "GGA"));
    model.sensorStatusAdded(trouble(1, 0, "RMC"));
    // Each distinct addition emits once: the first trouble emitted 1, and the two sentence
    // variants bring the total to 3.
    EXPECT_EQ(changed.count(), 3);
    // Entries keep the order in which they were added.
    EXPECT_EQ(model.sensorsStatusList(), (QStringList{"GPS1 sensor LAT/LON lost", "GPS1 sensor GGA sentence invalid CRC",
                                                      "GPS1 sensor RMC sentence invalid CRC"}));
}

TEST_F(SensorTroublesTest, OnlyAListedTroubleIsRemoved)
{
    model.sensorStatusAdded(trouble(1, 0, "GGA"));
    model.sensorStatusAdded(trouble(0, 7, "", "GYRO"));
    // The spy is cleared so that only the removals below are counted.
    changed.clear();
    model.sensorStatusRemoved(trouble(1, 0, "RMC"));
    // These differ from a listed trouble only in the sentence or only in the sensor. Removal needs
    // an exact match, so nothing is removed and nothing is emitted.
    model.sensorStatusRemoved(trouble(0, 7, "", "GPS1"));
    EXPECT_EQ(changed.count(), 0) << "nothing listed matches";
    model.sensorStatusRemoved(trouble(1, 0, "GGA"));
    EXPECT_EQ(changed.count(), 1);
    // The remaining entry is worded with the name of datatype 7.
    EXPECT_EQ(model.sensorsStatusList(), QStringList{"GYRO sensor Course lost"});
    model.sensorStatusRemoved(trouble(0, 7, "", "GYRO"));
    EXPECT_TRUE(model.sensorsStatusList().isEmpty());
}

TEST_F(SensorTroublesTest, TextsFollowTheKind)
{
    struct Case {
        std::int32_t kind;
        int datatype;
        char const* sentence;
        char const* text;
    };
    // Kinds 1 to 5 and 8 put the sentence into the text, kinds 0, 6 and 7 use the datatype's name,
    // and kind 9 uses neither.
    Case const cases[] = {
        {0, 10, "DBT", "GPS1 sensor Depth lost"},
        {1, 0, "GGA", "GPS1 sensor GGA sentence invalid CRC"},
        {2, 0, "GGA", "GPS1 sensor GGA sentence is invalid"},
        {3, 0, "GGA", "GPS1 sensor GGA sentence is unreliable"},
        {4, 0, "GGA", "GPS1 sensor GGA sentence navigational status is Unsafe"},
        {5, 0, "GGA", "GPS1 sensor GGA sentence navigational status is Caution"},
        {6, 3, "VTG", "GPS1 sensor COG/SOG is unreliable, INS integrity monitoring is doubtful"},
        {7, 30, "MWV", "GPS1 sensor Anemometer is unreliable, INS integrity monitoring has failed"},
        {8, 0, "GGA", "GPS1 sensor GGA plausibility check in INS fails"},
        {9, 0, "GGA", "GPS1 sensor internal error"},
    };
    for (Case const& c : cases) {
        // A new model for each case, so the list holds exactly one entry.
        NavigationWidgetModel single;
        single.sensorStatusAdded(trouble(c.kind, c.datatype, c.sentence));
        EXPECT_EQ(single.sensorsStatusList(), QStringList{c.text}) << "kind " << c.kind;
    }
}

TEST_F(SensorTroublesTest, AKindWithoutATextIsCountedButNotWorded)
{
    model.sensorStatusAdded(trouble(12, 0));
    // Kinds 12 and -1 have no wording, yet each one is stored and emits a change.
    model.sensorStatusAdded(trouble(-1, 0));
    EXPECT_EQ(changed.count(), 2) << "both are listed";
    EXPECT_TRUE(model.sensorsStatusList().isEmpty());
    model.sensorStatusAdded(trouble(0, 4));
    EXPECT_EQ(model.sensorsStatusList(), QStringList{"GPS1 sensor HDOP lost"});
    model.sensorStatusRemoved(trouble(12, 0));
    // The count traces as: two unworded adds give 2, the HDOP add gives 3, and removing the
    // unworded kind 12 gives 4. An entry with no text still takes part in removal.
    EXPECT_EQ(changed.count(), 4);
}

TEST_F(SensorTroublesTest, DataTypesWithoutANameAreUnknown)
{
    struct Case {
        int datatype;
        char const* name;
    };
    // Names stop at gaps inside the range as well as outside it: 11, 32 and 33 have no name, nor
    // do 40 or -5.
    Case const cases[] = {{0, "LAT/LON"},      {11, "Unknown type"}, {12, "Water temperature"}, {31, "NSR"},
                          {32, "Unknown type"}, {33, "Unknown type"}, {40, "Unknown type"},     {-5, "Unknown type"}};
    for (Case const& c : cases)
        EXPECT_EQ(model.translateSensorDatatype(static_cast<SensorDatatype>(c.datatype)), c.name) << c.datatype;
}

} // namespace
