// Own ship's dimensions from the vessel settings: the outline around the CCRP with a barge on
// either side, ahead or astern, the draught and safety values, and the values handed on as they
// are.

#include "OwnShipFixture.h"

#include <QSignalSpy>

namespace vesseltest {
namespace {

using VS = VesselSettings;

class DimensionsTest : public OwnShipFixture {
protected:
    void SetUp() override
    {
        // The hull is 20 m long (A = B = 10) and 6 m wide (C = D = 3), with draught 7, clearance
        // 23 and height 1, and there is no barge.
        OwnShipFixture::SetUp();
        for (auto const& [key, value] : {std::pair{VS::VESSEL_CCRP_A, 10.0}, {VS::VESSEL_CCRP_B, 10.0},
                                         {VS::VESSEL_CCRP_C, 3.0}, {VS::VESSEL_CCRP_D, 3.0},
                                         {VS::VESSEL_DRAUGHT_CURRENT, 7.0}, {VS::VESSEL_CLEARENCE, 23.0},
                                         {VS::VESSEL_HEIGHT_MAX, 1.0}, {VS::VESSEL_DRAUGHT_DESIGNED_WATERLINE, 7.0}})
            vessel().setSetting(key, value);
        vessel().setSetting(VS::BARGE_IS_EXIST, false);
    }
    std::vector<double> outline() const
    {
        // Reads engine attributes 52030 to 52033 in the order A, B, C, D. An unset attribute is
        // dereferenced, so start() must have written them.
        return {*attribute(52030), *attribute(52031), *attribute(52032), *attribute(52033)};
    }
};

TEST_F(DimensionsTest, TheOutlineTakesTheBargeOnItsSide)
{
    struct Case {
        char const* name;
        bool barge;
        int side;
        double length;
        double width;
        std::vector<double> outline;
    };
    // Alongside, the barge's width is added on its side, and the length becomes the longer of hull
    // and barge. Here a 40 m barge gives A = B = 20, while a 15 m barge leaves 10 and 10. Ahead or
    // astern, the barge length is added to A or B, and the beam becomes the wider of the two,
    // split evenly: 8 gives 4 and 4, while 5 keeps 3 and 3. Side 7 leaves the hull outline.
    Case const cases[] = {
        {"no barge", false, 0, 40, 8, {10, 10, 3, 3}},
        {"to port", true, 0, 40, 8, {20, 20, 11, 3}},
        {"to starboard", true, 1, 40, 8, {20, 20, 3, 11}},
        {"ahead", true, 2, 40, 8, {50, 10, 4, 4}},
        {"astern", true, 3, 40, 8, {10, 50, 4, 4}},
        {"ahead, narrower than the beam", true, 2, 40, 5, {50, 10, 3, 3}},
        {"to port, shorter than the hull", true, 0, 15, 8, {10, 10, 11, 3}},
        {"unknown side", true, 7, 40, 8, {10, 10, 3, 3}},
    };
    start();
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        vessel().setSetting(VS::BARGE_LENGTH, c.length);
        vessel().setSetting(VS::BARGE_WIDTH, c.width);
        vessel().setSetting(VS::BARGE_POSITION, c.side);
        vessel().setSetting(VS::BARGE_IS_EXIST, c.barge);
        EXPECT_EQ(outline(), c.outline);
        // The ship's own CCRP accessors must agree with the engine's outline on total length.
        EXPECT_EQ(m_ship->ccrpA() + m_ship->ccrpB(), c.outline[0] + c.outline[1]);
    }
}

TEST_F(DimensionsTest, DraughtSafetyDepthAndHeightTakeTheMoreDemandingOfHullAndBarge)
{
    struct Case {
        char const* name;
        double draught;
        bool barge;
        double expectedDraught, depth, height;
    };
    // Safety depth is draught plus clearance: 7 + 23 = 30 and 6 + 23 = 29. Safety height is height
    // plus the designed waterline minus the draught: 1 + 7 − 6 = 2. The barge gives 5 + 8 − 9 = 4
    // and 9 + 1 = 10. Its 9 m draught wins, the depth of 30 stays from the hull, and the height
    // becomes 4.
    Case const cases[] = {
        {"hull", 7, false, 7, 30, 1},
        {"hull floating higher", 6, false, 6, 29, 2},
        {"with barge", 7, true, 9, 30, 4},
    };
    vessel().setSetting(VS::BARGE_DRAUGHT_CURRENT, 9.0);
    vessel().setSetting(VS::BARGE_CLEARENCE, 1.0);
    vessel().setSetting(VS::BARGE_HEIGHT_MAX, 5.0);
    vessel().setSetting(VS::BARGE_DRAUGHT_DESIGNED_WATERLINE, 8.0);
    start();
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        vessel().setSetting(VS::VESSEL_DRAUGHT_CURRENT, c.draught);
        vessel().setSetting(VS::BARGE_IS_EXIST, c.barge);
        EXPECT_EQ(attribute(52036), c.expectedDraught);
        EXPECT_EQ(m_ship->safetyDepth(), c.depth);
        EXPECT_EQ(m_ship->safetyHeight(), c.height);
    }
}

TEST_F(DimensionsTest, EachChangedSettingRecomputesOnlyWhatItTakesPartIn)
{
    struct Case {
        VS::E_VesselSettings key;
        QVariant value;
        int horizontal;
        int vertical;
    };
    // Turn radius reaches the engine but announces nothing. CCRP and barge side are horizontal
    // only, maximum draught is vertical only, and the barge switch is both. The ship name is
    // neither.
    Case const cases[] = {
        {VS::TURN_RADIUS, 250.0, 0, 0},       {VS::VESSEL_CCRP_A, 12.0, 1, 0},
        {VS::VESSEL_DRAUGHT_MAX, 9.0, 0, 1},  {VS::BARGE_IS_EXIST, true, 1, 1},
        {VS::BARGE_POSITION, 1, 1, 0},        {VS::SHIP_NAME, "Ilmatar", 0, 0},
    };
    start();
    for (Case const& c : cases) {
        SCOPED_TRACE(c.key);
        QSignalSpy horizontal(m_ship.get(), &OwnShip::dimensionsChanged);
        QSignalSpy vertical(m_ship.get(), &OwnShip::verticalDimensionsChanged);
        vessel().setSetting(c.key, c.value);
        EXPECT_EQ(horizontal.count(), c.horizontal);
        EXPECT_EQ(vertical.count(), c.vertical);
    }
    EXPECT_EQ(attribute(52038), 250.0);
    EXPECT_EQ(attribute(52030), 12.0);
}

TEST_F(DimensionsTest, TheManoeuvringValuesReachTheEngineAtStartAndARefusalIsLogged)
{
    // The engine refuses 52051, yet initialize still writes the other values, the outline and the
    // safety depth, and logs the refusal.
    vessel().setSetting(VS::ECONOMIC_SPEED, 11.5);
    vessel().setSetting(VS::MAX_DRIFT_ANGLE, 25.0);
    engineShip().setRefused(52051, true);
    m_ship->initialize();
    EXPECT_EQ(attribute(52039), 11.5);
    EXPECT_EQ(attribute(52450), 25.0);
    EXPECT_TRUE(m_log->contains(4, "failed to set ownship attribute:2"));
    EXPECT_EQ(outline(), (std::vector<double>{10, 10, 3, 3}));
    EXPECT_EQ(m_ship->safetyDepth(), 30);

    restartCapture();
    // A refused write on a later setting change is logged, with a different count after the colon.
    engineShip().setRefused(52039, true);
    vessel().setSetting(VS::ECONOMIC_SPEED, 12.0);
    EXPECT_TRUE(m_log->contains(4, "failed to set ownship attribute:1"));
    // The setting stays stored.
    EXPECT_EQ(vessel().getSetting(VS::ECONOMIC_SPEED).toDouble(), 12.0);
}

TEST_F(DimensionsTest, WithoutAnEngineObjectNothingIsWrittenOrAnnounced)
{
    // Before start(), the updates and a setting change announce nothing, and 52030 is never
    // written.
    QSignalSpy horizontal(m_ship.get(), &OwnShip::dimensionsChanged);
    m_ship->updateVesselDimensions();
    m_ship->updateVesselVerticalDimensions();
    vessel().setSetting(VS::VESSEL_CCRP_A, 30.0);
    EXPECT_EQ(horizontal.count(), 0);
    EXPECT_FALSE(attribute(52030).has_value());
}

} // namespace
} // namespace vesseltest
