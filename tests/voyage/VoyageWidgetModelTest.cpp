// The voyage summary the own-ship AIS page reads ("VoyageModel"): the destination and ETA of the
// active voyage, announced when the voyage starts, ends or takes a tracking step.

#include "SimVoyage.h"
#include "TestSupport.h"

#include "planning/VoyageWidgetModel.h"
#include "voyage/VoyageProcessor.h"

#include <QDateTime>
#include <QSignalSpy>

namespace {

using velmora::ecs::gui::VoyageWidgetModel;
using velmora::ecs::voyage::VoyageProcessor;

class VoyageWidgetModelTest : public testsupport::Test {
protected:
    static std::shared_ptr<Route const> route(std::wstring const& lastName)
    {
        auto route = std::make_shared<Route>();
        for (std::wstring const& name : {std::wstring(L"HAUGESUND"), lastName}) {
            Waypoint waypoint;
            waypoint.name = name;
            waypoint.position = QGeoCoordinate(60.0, 5.0);
            route->waypoints.push_back(waypoint);
        }
        return route;
    }
    static IVoyageParametersSP eta(QVariant value)
    {
        return std::make_shared<sim::SimVoyageParameters>(std::map<int, QVariant>{{26, value}});
    }

    VoyageProcessor m_processor{nullptr};
    VoyageWidgetModel m_model{nullptr};
};

TEST_F(VoyageWidgetModelTest, WithoutAVoyageTheDestinationIsUnknownAndTheEtaNotGiven)
{
    EXPECT_EQ(m_model.destination(), "Unknown");
    EXPECT_EQ(m_model.etaTime(), "N/D");
    m_model.setVoyageProcessor(&m_processor);
    EXPECT_EQ(m_model.destination(), "Unknown");
    EXPECT_EQ(m_model.etaTime(), "N/D");
}

TEST_F(VoyageWidgetModelTest, TheActiveVoyageGivesItsLastWaypointAndItsEta)
{
    m_model.setVoyageProcessor(&m_processor);
    QSignalSpy changes(&m_model, &VoyageWidgetModel::voyageParametersChanged);
    m_processor.setVoyage(route(L"BERGEN"));
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(m_model.destination(), "BERGEN");
    EXPECT_EQ(m_model.etaTime(), "N/D"); // before the first tracking step

    IVoyageParametersSP const step = eta(QDateTime(QDate(2026, 11, 5), QTime(7, 30, 40), Qt::UTC).toSecsSinceEpoch());
    m_processor.setLastVoyageParameters(step);
    emit m_processor.voyageParametersChanged(step);
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(m_model.etaTime(), "07:30");

    struct Case {
        QVariant value;
        char const* text;
    };
    for (Case const& unusable : {Case{QVariant(), "N/D"}, Case{0, "N/D"}, Case{"soon", "N/D"}}) {
        m_processor.setLastVoyageParameters(eta(unusable.value));
        EXPECT_EQ(m_model.etaTime(), unusable.text) << unusable.value.toString().toStdString();
    }

    m_processor.setVoyage(route(L""));
    EXPECT_EQ(m_model.destination(), "Unknown");
    m_processor.setVoyage(nullptr);
    EXPECT_EQ(changes.count(), 3);
    EXPECT_EQ(m_model.destination(), "Unknown");
    EXPECT_EQ(m_model.etaTime(), "N/D");
}

} // namespace
