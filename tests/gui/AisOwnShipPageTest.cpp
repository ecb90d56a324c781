// The "Ownship" page of the targets settings: the transponder's report beside the system's data,
// "N/D" for what either does not tell, the texts of coded values, the units, and the voyage's
// destination and ETA as they change. The AIS model and the voyage summary are stand-ins.

#include "SettingsPagesFixture.h"

#include "settings/VesselSettings.h"

namespace {

using velmora::ecs::settings::EcsSettings;
using velmora::ecs::settings::VesselSettings;

// Puts the helper methods, an AIS model and a voyage model into the root context under the names
// the page looks up; open then builds the page against them.
class AisOwnShipPageTest : public guitest::SettingsPagesFixture {
protected:
    void SetUp() override
    {
        SettingsPagesFixture::SetUp();
        // Speed unit 1 is what the expected "10.0 kn" for a speed of 10.0 depends on.
        m_owner->ecsSettings()->setSetting(EcsSettings::UNITS_VESSEL_SPEED, 1);
        m_help = harness.create(QStringLiteral("qrc:/common/qml/Settings/Other/HelpMethods.qml"), {});
        ASSERT_NE(m_help, nullptr);
        // This AIS model returns whatever report holds and counts sends in sent. It names
        // navigational statuses 0, 1 and 5 only (any other gives an empty string) and ship types
        // 52 and 70.
        m_ais = stand_in("QtObject { property var report: ({}); property int sent: 0\n"
                         "function getAisOwnshipData() { return report }\n"
                         "function sendDataToAisDevices() { ++sent }\n"
                         "function getNavigationalStatusString(code) {\n"
                         "  return [\"Under way using engine\", \"At anchor\", \"\", \"\", \"\", \"Moored\"][code] || \"\" }\n"
                         "function getVisibleShipTypes() { return { \"52\": \"Tug\", \"70\": \"Cargo, all ships of this type\" } } }");
        // This voyage model answers from dest and eta; emitting its signal is what makes the page
        // read them again.
        m_voyage = stand_in("QtObject { property string dest: \"Unknown\"; property string eta: \"N/D\"\n"
                            "signal voyageParametersChanged()\n"
                            "function destination() { return dest }\n"
                            "function etaTime() { return eta } }");
        QQmlContext* context = harness.engine()->rootContext();
        context->setContextProperty("helpMethods", m_help);
        context->setContextProperty("AisModel", m_ais);
        context->setContextProperty("VoyageModel", m_voyage);
    }
    void TearDown() override
    {
        // The page is deleted before the context names are cleared and the helper deleted, so its
        // bindings never read objects that are gone.
        delete m_page;
        m_page = nullptr;
        QQmlContext* context = harness.engine()->rootContext();
        for (char const* name : {"helpMethods", "AisModel", "VoyageModel"})
            context->setContextProperty(name, nullptr);
        delete m_help;
        SettingsPagesFixture::TearDown();
    }
    // Reads the text of the page's child with that name; each row has an ais_ and a system_ child,
    // for example ais_mmsi.
    QString text(std::string const& name) const { return child(name.c_str())->property("text").toString(); }
    void open() { ASSERT_NE(createPage("OrvaneSettingsPages/TargetsPages/AISOwnShip.qml"), nullptr); }

    QObject* m_help = nullptr;
    QObject* m_ais = nullptr;
    QObject* m_voyage = nullptr;
};

TEST_F(AisOwnShipPageTest, TheTransponderReportAndTheSystemDataSideBySide)
{
    VesselSettings* vessel = m_owner->vesselSettings();
    vessel->setSetting(VesselSettings::CALL_SIGN, "LAXQ5");
    // An empty ship name and an MMSI of 0 count as not told, so both show N/D on the system side.
    vessel->setSetting(VesselSettings::SHIP_NAME, "");
    vessel->setSetting(VesselSettings::MMSI, 0);
    vessel->setSetting(VesselSettings::PEOPLE_ON_BOARD, 21);
    vessel->setSetting(VesselSettings::NAVIGATION_STATUS, 5);
    vessel->setSetting(VesselSettings::SHIP_TYPE, 52);
    vessel->setSetting(VesselSettings::VESSEL_DRAUGHT_CURRENT, 6.25);
    // The report has no name, pob, destination or heading, so those AIS cells show N/D. navStatus
    // 1 and shipType 70 are shown through the AIS model's texts.
    m_ais->setProperty("report", QVariantMap{{"callsign", "LAXQ5"},
                                             {"mmsi", 257999000u},
                                             {"navStatus", 1u},
                                             {"shipType", 70u},
                                             {"draught", 7.4},
                                             {"ccrpA", 120},
                                             {"src", "GPS"},
                                             {"lat", 60.5},
                                             {"cog", 7.5},
                                             {"sog", 10.0},
                                             {"rot", -2.25},
                                             {"timeArrival", "05.11 07:30"}});
    m_voyage->setProperty("dest", "BERGEN");
    open();

    struct Row {
        std::string key;
        char const* ais;
        char const* system;
    };
    // Worked formats: draught 6.25 shows as 6.3 m with one decimal, course 7.5 as 007.5° with
    // three digits before the point, and rate of turn -2.25 as -2.3°/min.
    for (Row const& row : std::vector<Row>{{"callsign", "LAXQ5", "LAXQ5"},
                                           {"name", "N/D", "N/D"},
                                           {"mmsi", "257999000", "N/D"},
                                           {"pob", "N/D", "21"},
                                           {"dest", "N/D", "BERGEN"},
                                           {"timeArrival", "05.11 07:30", "N/D"},
                                           {"navStatus", "At anchor", "Moored"},
                                           {"shipType", "Cargo, all ships of this type", "Tug"},
                                           {"draught", "7.4 m", "6.3 m"},
                                           {"ccrpA", "120.0 m", "10.0 m"},
                                           {"src", "GPS", "N/D"},
                                           {"cog", "007.5°", "N/D"},
                                           {"sog", "10.0 kn", "N/D"},
                                           {"rot", "-2.3°/min", "N/D"},
                                           {"hdg", "N/D", "N/D"}}) {
        EXPECT_EQ(text("ais_" + row.key), row.ais) << row.key;
        EXPECT_EQ(text("system_" + row.key), row.system) << row.key;
    }
    // Only the leading degrees of the latitude are checked, leaving its exact format open.
    EXPECT_TRUE(text("ais_lat").startsWith("60")) << text("ais_lat").toStdString();
    EXPECT_EQ(text("aisPlanA"), "A: 120.0");

    // The voyage's destination and ETA follow its announcements; the report every second.
    m_voyage->setProperty("dest", "STAVANGER");
    m_voyage->setProperty("eta", "18:45");
    // The signal is delivered directly, so the new destination and ETA are checked without
    // waiting.
    QMetaObject::invokeMethod(m_voyage, "voyageParametersChanged");
    EXPECT_EQ(text("system_dest"), "STAVANGER");
    EXPECT_EQ(text("system_timeArrival"), "18:45");
    m_ais->setProperty("report", QVariantMap{{"callsign", "LAXQ6"}});
    // The report is read again only on the page's own schedule, so the test waits for the new call
    // sign rather than checking at once.
    EXPECT_TRUE(testsupport::waitFor([this] { return text("ais_callsign") == "LAXQ6"; }, "the next report"));
    // A report without draught shows N/D again rather than keeping 7.4 m from the earlier report.
    EXPECT_EQ(text("ais_draught"), "N/D");

    // Pressing the send button must call sendDataToAisDevices exactly once.
    click("buttonSendToAis");
    EXPECT_EQ(m_ais->property("sent").toInt(), 1);
}

} // namespace
