// The own-ship settings pages: the dimensions page, covered on a workstation that is not the
// master and editable only with service privileges.

#include "SettingsPagesFixture.h"

#include "sensors/MasterSlaveHandler.h"
#include "settings/EcsSettings.h"
#include "settings/VesselSettings.h"

namespace {

using velmora::ecs::settings::EcsSettings;
using velmora::ecs::settings::VesselSettings;

// Fixture for the own-ship settings pages. SetUp registers m_roles as the MasterSlaveHandler
// context property, so pages created later bind to it, and tests change the master role through
// m_roles while a page is open.
class VesselPagesTest : public guitest::SettingsPagesFixture {
protected:
    void SetUp() override
    {
        SettingsPagesFixture::SetUp();
        // installGuiStandIn supplies m_guiStandIn. Tests read and set that object's `opened` and
        // `isAdminPrivilegesEnabled` properties to follow the privilege dialog.
        installGuiStandIn();
        harness.engine()->rootContext()->setContextProperty("MasterSlaveHandler", &m_roles);
    }
    void TearDown() override
    {
        QQmlContext* context = harness.engine()->rootContext();
        // The page is deleted first. Clearing the context properties it reads would otherwise
        // re-run its bindings against null. The property must also stop pointing at m_roles, which
        // is destroyed with the fixture after TearDown.
        delete m_page;
        m_page = nullptr;
        context->setContextProperty("MasterSlaveHandler", nullptr);
        context->setContextProperty("AisModel", nullptr);
        SettingsPagesFixture::TearDown();
    }
    VesselSettings* vessel() const { return m_owner->vesselSettings(); }
    // The registration page over an AIS model stand-in with three navigational statuses.
    void openRegistration()
    {
        // The navigational-status function returns the name at index `code` of a three-name array,
        // and an empty string for any other code. The ship-type map holds three types keyed by
        // their codes.
        m_ais = stand_in("QtObject {\n"
                         "  function getNavigationalStatusString(code) {\n"
                         "    return [\"Under way using engine\", \"At anchor\", \"Not under command\"][code] || \"\" }\n"
                         "  function getVisibleShipTypes() { return { \"30\": \"Fishing\", \"52\": \"Tug\", \"0\": \"Not available\" } }\n"
                         "}");
        harness.engine()->rootContext()->setContextProperty("AisModel", m_ais);
        ASSERT_NE(createPage("OrvaneSettingsPages/Registration.qml"), nullptr);
    }
    // Puts the text into the field and finishes the entry as Return does: only an input the
    // field's validator accepts finishes it.
    void enter(char const* field, QString const& text)
    {
        QObject* item = child(field);
        item->setProperty("text", text);
        // editingFinished is what stores the value. A rejected entry never fires it and so leaves
        // the stored setting as it was, which the registration cases rely on.
        if (item->property("acceptableInput").toBool()) {
            EXPECT_TRUE(QMetaObject::invokeMethod(item, "editingFinished"));
        }
    }

    // Built with a null parent and not yet master, which is why the dimensions and registration
    // pages first come up covered.
    velmora::ecs::MasterSlaveHandler m_roles{nullptr};
    QObject* m_ais = nullptr;
};

TEST_F(VesselPagesTest, DimensionsAreCoveredWhileThisWorkstationIsNotTheMaster)
{
    ASSERT_NE(createPage("OrvaneSettingsPages/VesselDimensions.qml"), nullptr);
    EXPECT_TRUE(visible("masterDialog"));
    EXPECT_EQ(child("labelUseMaster")->property("text"), "Use Master ECDIS for dimensions settings");
    EXPECT_FALSE(enabled("dimensionsContent"));
    // Making this workstation master must lift the cover on the page that is already open, without
    // recreating it.
    m_roles.setIsMaster(true);
    EXPECT_FALSE(visible("masterDialog"));
    EXPECT_TRUE(enabled("dimensionsContent"));
}

TEST_F(VesselPagesTest, DimensionsAreEditedOnlyWithServicePrivileges)
{
    m_roles.setIsMaster(true);
    ASSERT_NE(createPage("OrvaneSettingsPages/VesselDimensions.qml"), nullptr);
    EXPECT_FALSE(enabled("vesselBlocks"));
    EXPECT_EQ(child("buttonPrivileges")->property("text"), "Service privileges");
    click("buttonPrivileges");
    // Without privileges the button only asks for the admin password dialog. The `opened` list
    // shows that dialog was requested once.
    EXPECT_EQ(m_guiStandIn->property("opened").toStringList(), QStringList{"adminPassDialog"});

    // Granting privileges directly enables the blocks and turns the button into Cancel. A click
    // then withdraws the privileges.
    m_guiStandIn->setProperty("isAdminPrivilegesEnabled", true);
    EXPECT_TRUE(enabled("vesselBlocks"));
    EXPECT_EQ(child("buttonPrivileges")->property("text"), "Cancel privileges");
    click("buttonPrivileges");
    EXPECT_FALSE(m_guiStandIn->property("isAdminPrivilegesEnabled").toBool());
}

TEST_F(VesselPagesTest, FieldsShowAndStoreTheirVesselSettings)
{
    m_roles.setIsMaster(true);
    m_guiStandIn->setProperty("isAdminPrivilegesEnabled", true);
    vessel()->setSetting(VesselSettings::VESSEL_CCRP_A, 12.5);
    // Both settings are written before the page exists, so the page must show stored values when
    // it is created.
    vessel()->setSetting(VesselSettings::BARGE_IS_EXIST, false);
    ASSERT_NE(createPage("OrvaneSettingsPages/VesselDimensions.qml"), nullptr);
    EXPECT_EQ(child("ccrpABox")->property("displayValue"), "12.5");
    EXPECT_FALSE(visible("bargeBlocks"));

    // commitText enters 8.3 in the B box and stores it in VESSEL_CCRP_B at once.
    QMetaObject::invokeMethod(child("ccrpBBox"), "commitText", Q_ARG(QVariant, "8.3"));
    EXPECT_DOUBLE_EQ(vessel()->getSetting(VesselSettings::VESSEL_CCRP_B).toDouble(), 8.3);
    // A + B stays within 999 m.
    EXPECT_DOUBLE_EQ(child("ccrpABox")->property("to").toDouble(), 999 - 8.3);

    // Turning the barge setting on shows the barge blocks on the open page.
    vessel()->setSetting(VesselSettings::BARGE_IS_EXIST, true);
    EXPECT_TRUE(visible("bargeBlocks"));
    // 200 is above the drift-angle range, so the stored value is held at 180.
    QMetaObject::invokeMethod(child("maxDriftAngleBox"), "commitText", Q_ARG(QVariant, "200"));
    EXPECT_EQ(vessel()->getSetting(VesselSettings::MAX_DRIFT_ANGLE).toDouble(), 180.0);
}

// Fixture for the anchor-watch dialog. OwnShip starts with a NaN heading, so the dialog first
// shows its no-course content. `activated` collects every radius handed to activateAnchorWatch.
// CCRP A and B of 10 make a hull 20 m long, and C and D of 3 make it 6 m wide.
class AnchorWatchDialogTest : public VesselPagesTest {
protected:
    void SetUp() override
    {
        VesselPagesTest::SetUp();
        m_ship = stand_in("QtObject {\n"
                          "  property real heading: NaN\n"
                          "  property real speed: 0\n"
                          "  property var activated: []\n"
                          "  signal hdgChanged(real hdg)\n"
                          "  function hdg() { return heading }\n"
                          "  function sog() { return speed }\n"
                          "  function activateAnchorWatch(radius) { activated = activated.concat([radius]); return true }\n"
                          "}");
        harness.engine()->rootContext()->setContextProperty("OwnShip", m_ship);
        for (auto const& [key, value] : {std::pair{VesselSettings::VESSEL_CCRP_A, 10.0}, {VesselSettings::VESSEL_CCRP_B, 10.0},
                                         {VesselSettings::VESSEL_CCRP_C, 3.0}, {VesselSettings::VESSEL_CCRP_D, 3.0}})
            vessel()->setSetting(key, value);
    }
    void TearDown() override
    {
        delete m_page;
        m_page = nullptr;
        harness.engine()->rootContext()->setContextProperty("OwnShip", nullptr);
        VesselPagesTest::TearDown();
    }
    // Uses EXPECT_NE because gtest ASSERT macros only work in functions that return void. On
    // failure it returns null and the caller asserts on that.
    QObject* openDialog()
    {
        m_page = harness.create(QStringLiteral("qrc:/common/qml/AnchorWatch/AnchorWatchDialog.qml"), {});
        EXPECT_NE(m_page, nullptr);
        if (m_page)
            QMetaObject::invokeMethod(m_page, "open");
        return m_page;
    }
    // Sets the property that hdg() reads and also emits hdgChanged, so the dialog sees the new
    // heading whether it polls hdg() or reacts to the signal.
    void setHeading(double heading)
    {
        m_ship->setProperty("heading", heading);
        QMetaObject::invokeMethod(m_ship, "hdgChanged", Q_ARG(double, heading));
    }

    QObject* m_ship = nullptr;
};

TEST_F(AnchorWatchDialogTest, TheRadiusStartsAtTheSavedOneWithinTheHullAndTheLimit)
{
    // Cases of saved radius, expected minimum and shown value. The minimum is the hull length, 10
    // + 10 = 20. A saved 400 shows as is, 15 is raised to 20, and 9000 is cut to the 4000 limit.
    std::tuple<double, double, char const*> const cases[] = {{400, 20, "400"}, {15, 20, "20"}, {9000, 20, "4000"}};
    m_ship->setProperty("heading", 90.0);
    for (auto const& [saved, minimum, shown] : cases) {
        SCOPED_TRACE(saved);
        vessel()->setSetting(VesselSettings::ANCHOR_WATCH_RADIUS, saved);
        ASSERT_NE(openDialog(), nullptr);
        EXPECT_EQ(child("spinBoxRadius")->property("from").toDouble(), minimum);
        EXPECT_EQ(child("spinBoxRadius")->property("to").toDouble(), 4000.0);
        EXPECT_EQ(child("spinBoxRadius")->property("displayValue"), shown);
        // The dialog is rebuilt each round so it reads the newly saved radius when it starts.
        delete m_page;
        m_page = nullptr;
    }
    // A beam wider than the hull is long sets the minimum.
    vessel()->setSetting(VesselSettings::VESSEL_CCRP_C, 30.0);
    ASSERT_NE(openDialog(), nullptr);
    // With C at 30 the beam is 30 + 3 = 33, which is more than the 20 m length, so the minimum
    // becomes 33.
    EXPECT_EQ(child("spinBoxRadius")->property("from").toDouble(), 33.0);
}

TEST_F(AnchorWatchDialogTest, WithoutAHeadingItOnlySaysOneIsRequired)
{
    ASSERT_NE(openDialog(), nullptr);
    EXPECT_TRUE(visible("noCourseContent"));
    EXPECT_FALSE(visible("activationContent"));
    EXPECT_EQ(child("labelNoCourse")->property("text"), "A course is required for anchor watch");
    // 361 is not a usable heading, so the dialog stays on its no-course content. A heading of 45
    // switches it to activation.
    setHeading(361);
    EXPECT_TRUE(visible("noCourseContent"));
    setHeading(45);
    EXPECT_TRUE(visible("activationContent"));
    EXPECT_FALSE(visible("noCourseContent"));
    click("buttonCancel");
    EXPECT_FALSE(m_page->property("visible").toBool());
    // Cancelling must not activate anything: the `activated` list stays empty.
    EXPECT_TRUE(m_ship->property("activated").toList().isEmpty());
}

TEST_F(AnchorWatchDialogTest, AShipMakingWayIsAskedWhetherSheIsAtAnchor)
{
    m_ship->setProperty("heading", 10.0);
    // At 14 kn the dialog asks whether the ship is at anchor, and shows the speed to one decimal.
    m_ship->setProperty("speed", 14.0);
    ASSERT_NE(openDialog(), nullptr);
    ASSERT_TRUE(visible("activationContent"));
    EXPECT_TRUE(visible("labelUnderWay"));
    EXPECT_EQ(child("labelUnderWay")->property("text").toString(), "Own ship is making 14.0 kn: is she at anchor?");
    delete m_page;
    m_page = nullptr;
    // At 0.4 kn the dialog is rebuilt and the question no longer appears.
    m_ship->setProperty("speed", 0.4);
    ASSERT_NE(openDialog(), nullptr);
    EXPECT_FALSE(visible("labelUnderWay"));
}

TEST_F(AnchorWatchDialogTest, ActivateHandsTheRadiusToOwnShipAndCloses)
{
    vessel()->setSetting(VesselSettings::ANCHOR_WATCH_RADIUS, 400.0);
    m_ship->setProperty("heading", 10.0);
    ASSERT_NE(openDialog(), nullptr);
    ASSERT_TRUE(visible("activationContent"));
    // The committed 250 replaces the saved 400. Activate then hands exactly that radius to OwnShip
    // once and closes the dialog.
    QMetaObject::invokeMethod(child("spinBoxRadius"), "commitText", Q_ARG(QVariant, "250"));
    click("buttonActivate");
    EXPECT_EQ(m_ship->property("activated").toList(), QVariantList{250});
    EXPECT_FALSE(m_page->property("visible").toBool());
}

// Fixture for the odometer page. The navigation model reports a trip of 12.34 and a total of 1000,
// and can emit odometerDistanceChanged. OwnShip records each reset by name, in the order they are
// called.
class OdometerPageTest : public VesselPagesTest {
protected:
    void SetUp() override
    {
        VesselPagesTest::SetUp();
        m_navigation = stand_in("QtObject {\n"
                                "  signal odometerDistanceChanged(real trip, real total)\n"
                                "  function getTripDistance() { return 12.34 }\n"
                                "  function getTotalDistance() { return 1000 }\n"
                                "}");
        m_ship = stand_in("QtObject {\n"
                          "  property var resets: []\n"
                          "  function resetTripDistance() { resets = resets.concat(['trip']); return true }\n"
                          "  function resetTotalDistance() { resets = resets.concat(['total']); return true }\n"
                          "}");
        QQmlContext* context = harness.engine()->rootContext();
        context->setContextProperty("NavigationWidgetModel", m_navigation);
        context->setContextProperty("OwnShip", m_ship);
    }
    void TearDown() override
    {
        delete m_page;
        m_page = nullptr;
        QQmlContext* context = harness.engine()->rootContext();
        context->setContextProperty("NavigationWidgetModel", nullptr);
        context->setContextProperty("OwnShip", nullptr);
        VesselPagesTest::TearDown();
    }
    QString text(char const* name) const { return child(name)->property("text").toString(); }

    QObject* m_navigation = nullptr;
    QObject* m_ship = nullptr;
};

TEST_F(OdometerPageTest, DistancesFollowTheRelayedOdometerInTheDistanceUnit)
{
    // In nautical miles 12.34 shows as 12.3 and 1000 as 1000.0, so the page keeps one decimal.
    ecs()->setSetting(EcsSettings::UNITS_DISTANCE, 0);
    ASSERT_NE(createPage("OrvaneSettingsPages/Odometer.qml"), nullptr);
    EXPECT_EQ(text("labelTrip"), "12.3 NM");
    EXPECT_EQ(text("labelTotal"), "1000.0 NM");
    // The relayed signal replaces both distances: trip 0 and total 2.
    QMetaObject::invokeMethod(m_navigation, "odometerDistanceChanged", Q_ARG(double, 0.0), Q_ARG(double, 2.0));
    EXPECT_EQ(text("labelTrip"), "0.0 NM");
    ecs()->setSetting(EcsSettings::UNITS_DISTANCE, 1);
    // Switching to km converts the relayed total: 2 NM x 1.852 = 3.704, shown as 3.7 km.
    EXPECT_EQ(text("labelTotal"), "3.7 km");
}

TEST_F(OdometerPageTest, WithoutTheNavigationModelTheDistancesAreNotAvailable)
{
    // Without the navigation model the page has no source, and both distances read N/D.
    harness.engine()->rootContext()->setContextProperty("NavigationWidgetModel", nullptr);
    ASSERT_NE(createPage("OrvaneSettingsPages/Odometer.qml"), nullptr);
    EXPECT_EQ(text("labelTrip"), "N/D");
    EXPECT_EQ(text("labelTotal"), "N/D");
}

TEST_F(OdometerPageTest, TheThresholdIsShownAndStoredInNauticalMiles)
{
    ecs()->setSetting(EcsSettings::UNITS_DISTANCE, 1);
    // The threshold is stored in nautical miles and shown in km: 0.5 x 1.852 = 0.926, displayed as
    // 0.93.
    ecs()->setSetting(EcsSettings::ODOMETER_TRASHHOLD, 0.5);
    ASSERT_NE(createPage("OrvaneSettingsPages/Odometer.qml"), nullptr);
    EXPECT_EQ(child("spinBoxThreshold")->property("displayValue"), "0.93");
    QMetaObject::invokeMethod(child("spinBoxThreshold"), "commitText", Q_ARG(QVariant, "1.852"));
    // Entering 1.852 km stores 1.852 / 1.852 = 1.0 NM. The tolerance of 0.01 allows for rounding.
    EXPECT_NEAR(ecs()->getSetting(EcsSettings::ODOMETER_TRASHHOLD).toDouble(), 1.0, 0.01);
}

TEST_F(OdometerPageTest, ResetsAreConfirmedAndTheTotalNeedsServicePrivileges)
{
    ASSERT_NE(createPage("OrvaneSettingsPages/Odometer.qml"), nullptr);
    // Resetting the total needs service privileges. Resetting the trip only needs confirmation.
    EXPECT_FALSE(enabled("buttonResetTotal"));
    click("buttonResetTrip");
    ASSERT_TRUE(visible("resetDialog"));
    EXPECT_EQ(text("labelResetTitle"), "Reset trip distance?");
    // Cancel closes the dialog without calling OwnShip, so the trip is reset only by the later
    // Apply.
    click("buttonResetCancel");
    EXPECT_FALSE(visible("resetDialog"));
    click("buttonResetTrip");
    click("buttonResetApply");
    EXPECT_FALSE(visible("resetDialog"));

    m_guiStandIn->setProperty("isAdminPrivilegesEnabled", true);
    EXPECT_TRUE(enabled("buttonResetTotal"));
    EXPECT_EQ(text("buttonPrivileges"), "Cancel privileges");
    click("buttonResetTotal");
    EXPECT_EQ(text("labelResetTitle"), "Reset total distance?");
    click("buttonResetApply");
    // The list holds exactly one trip reset, then one total reset, which also shows that the
    // cancelled confirmation called nothing.
    EXPECT_EQ(m_ship->property("resets").toStringList(), (QStringList{"trip", "total"}));
}

TEST_F(VesselPagesTest, RegistrationIsCoveredWhileThisWorkstationIsNotTheMaster)
{
    openRegistration();
    EXPECT_TRUE(visible("masterDialog"));
    // The same cover as the dimensions page, with its own label text.
    EXPECT_EQ(child("labelUseMaster")->property("text"), "Use Master ECDIS for registrations settings");
    EXPECT_FALSE(enabled("registrationContent"));
    m_roles.setIsMaster(true);
    EXPECT_FALSE(visible("masterDialog"));
    EXPECT_TRUE(enabled("registrationContent"));
}

TEST_F(VesselPagesTest, RegistrationSavesOnlyAcceptableEntries)
{
    m_roles.setIsMaster(true);
    // Stored values are set before the page opens. The IMO field must show the stored 1234567.
    vessel()->setSetting(VesselSettings::IMO, 1234567);
    vessel()->setSetting(VesselSettings::MMSI, 273999001);
    openRegistration();
    EXPECT_EQ(child("registrationImo")->property("text").toString(), "1234567");

    // Each case enters a text and names the setting it should leave behind. 9074728 is refused and
    // the IMO stays 1234567, while 9074729, which differs only in its last digit, is stored. For
    // the MMSI, a leading-zero entry and an 8-digit entry are both refused. Call sign and name are
    // stored in upper case.
    struct Case {
        char const* field;
        char const* text;
        VesselSettings::E_VesselSettings key;
        QVariant stored;
    } const cases[] = {
        {"registrationImo", "9074728", VesselSettings::IMO, 1234567},
        {"registrationImo", "9074729", VesselSettings::IMO, 9074729},
        {"registrationMmsi", "012345678", VesselSettings::MMSI, 273999001},
        {"registrationMmsi", "27399900", VesselSettings::MMSI, 273999001},
        {"registrationMmsi", "273123456", VesselSettings::MMSI, 273123456},
        {"registrationCallSign", "esab3", VesselSettings::CALL_SIGN, "ESAB3"},
        {"registrationName", "nordic star", VesselSettings::SHIP_NAME, "NORDIC STAR"},
    };
    for (Case const& c : cases) {
        enter(c.field, c.text);
        EXPECT_EQ(vessel()->getSetting(c.key).toString(), c.stored.toString()) << c.field << " " << c.text;
    }
    enter("registrationImo", "9074728");
    // Re-entering the refused IMO marks the field as not valid. The name field shows the
    // upper-case text that was stored.
    EXPECT_FALSE(child("registrationImo")->property("isValidate").toBool());
    EXPECT_EQ(child("registrationName")->property("text").toString(), "NORDIC STAR");
}

TEST_F(VesselPagesTest, RegistrationListsTheStatusesAndShipTypesOfTheAisModel)
{
    m_roles.setIsMaster(true);
    vessel()->setSetting(VesselSettings::NAVIGATION_STATUS, 1);
    // Ship type 99 is not among the three types offered, so the combo box falls back to "Not
    // available".
    vessel()->setSetting(VesselSettings::SHIP_TYPE, 99);
    openRegistration();
    QObject* status = child("registrationNavStatus");
    EXPECT_EQ(status->property("count").toInt(), 3);
    // Status 1 is index 1 of the status array, "At anchor".
    EXPECT_EQ(status->property("currentText").toString(), "At anchor");
    QObject* type = child("registrationVesselType");
    EXPECT_EQ(type->property("count").toInt(), 3);
    EXPECT_EQ(type->property("currentText").toString(), "Not available");

    // JavaScript lists integer-like keys in ascending order, so the types come as 0, 30 and 52.
    // Index 2 is 52 (Tug).
    QMetaObject::invokeMethod(type, "activated", Q_ARG(int, 2));
    EXPECT_EQ(vessel()->getSetting(VesselSettings::SHIP_TYPE).toInt(), 52);
    QMetaObject::invokeMethod(status, "activated", Q_ARG(int, 2));
    EXPECT_EQ(vessel()->getSetting(VesselSettings::NAVIGATION_STATUS).toInt(), 2);
}

} // namespace

#include <TextLayout.h>

namespace {

// With and without a heading, in each palette, every text of the dialog reads on its background.
TEST_F(AnchorWatchDialogTest, EveryTextReadsOnTheDialogInEachPalette)
{
    ASSERT_NE(openDialog(), nullptr);
    auto* dialog = qobject_cast<QQuickItem*>(m_page);
    for (double heading : {45.0, 361.0}) {
        setHeading(heading);
        for (int palette : {0, 1, 2}) {
            harness.setPalette(palette);
            std::vector<testsupport::ShownText> const texts = testsupport::shownTexts(dialog);
            // With a heading the dialog shows at least five texts. Without one it shows at least
            // two: the no-course content.
            EXPECT_GE(texts.size(), heading == 45.0 ? 5u : 2u);
            for (testsupport::ShownText const& shown : texts) {
                SCOPED_TRACE(testing::Message() << "palette " << palette << ": " << shown.text.toStdString());
                EXPECT_TRUE(testsupport::readable(shown));
            }
        }
    }
    // Palette 0 is restored so later tests start from the first palette.
    harness.setPalette(0);
}

} // namespace
