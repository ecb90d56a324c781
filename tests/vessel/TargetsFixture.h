/*
 * Wires a Targets instance for tests: SetUp hooks the radar plugin to the chart engine's ARPA and
 * AIS target books, starts the base, then gives Targets the settings, own ship, the test radio
 * station and scene access. Helpers reach the books, set target settings and find a standing alert
 * by key. TearDown destroys Targets before detaching the radar and tearing down the base.
 * TestRadioStation keeps its targets in a map by id and records each selection call.
 */
#pragma once
// Targets over the stand-in chart engine's AIS and ARPA managers, the stand-in radar and alert
// manager, own ship and a main scene of the fixture's own.

#include "OwnShipFixture.h"

#include "sensors/UswRadioStationHandler.h"
#include "settings/TargetsSettings.h"
#include "vessel/Targets.h"

#include <QSignalSpy>

#include <map>

namespace vesseltest {

using velmora::ecs::settings::TargetsSettings;
using velmora::ecs::vessel::Targets;

// A radio-station handler holding its targets by id and the selection marks it was given.
class TestRadioStation : public UswRadioStationHandler {
public:
    TestRadioStation() : UswRadioStationHandler(nullptr) {}
    // A missing id returns false and leaves target as it was.
    bool getTarget(unsigned long id, std::shared_ptr<ITarget>& target) const override
    {
        auto const found = targets.find(id);
        if (found == targets.end())
            return false;
        target = found->second;
        return true;
    }
    // Appends without clearing all; std::map yields targets in ascending id order.
    void getAllTargets(std::vector<std::shared_ptr<ITarget>>& all) const override
    {
        for (auto const& [id, target] : targets)
            all.push_back(target);
    }
    // target must not be null; each call appends one (id, selected) pair in call order.
    void setTargetSelection(std::shared_ptr<ITarget> target, bool selected) override
    {
        unsigned long id = 0;
        target->getId(id);
        marks.emplace_back(id, selected);
    }
    std::map<unsigned long, std::shared_ptr<ITarget>> targets;
    std::vector<std::pair<unsigned long, bool>> marks;
};

class TargetsFixture : public OwnShipFixture {
protected:
    void SetUp() override
    {
        OwnShipFixture::SetUp();
        app()->setRadarPlugin(m_radar);
        // The aliasing shared_ptr constructor shares ownership of m_sdk while pointing at a book,
        // so each book lives as long as the engine does.
        m_radar->setTrackedTargets(std::shared_ptr<sim::SimTargetBook>(m_sdk, &m_sdk->arpa().targets()),
                                   std::shared_ptr<sim::SimTargetBook>(m_sdk, &m_sdk->ais().targets()));
        start();
        m_targets = std::make_unique<Targets>(nullptr);
        m_targets->setSettings(m_owner.get());
        m_targets->setOwnShip(m_ship.get());
        m_targets->setRadioStationHandler(&m_radio);
        // Only the scene name "main" resolves, to the fixture's own scene; any other name gives
        // null.
        m_targets->setSceneAccess({[this]() -> velmora::ecs::gui::GuiBase* { return &m_gui; },
                                   [this](QString const& name) -> IScene* { return name == "main" ? &m_main : nullptr; }});
    }
    void TearDown() override
    {
        // Targets is destroyed first, while the radar plugin and base fixture it was wired to
        // still exist.
        m_targets.reset();
        app()->setRadarPlugin({});
        OwnShipFixture::TearDown();
    }

    sim::SimTargetBook& ais() const { return m_sdk->ais().targets(); }
    sim::SimTargetBook& arpa() const { return m_sdk->arpa().targets(); }
    TargetsSettings& targetSettings() const { return *m_owner->targetsSettings(); }
    void setTargetSetting(TargetsSettings::E_TargetsSettings key, QVariant const& value) const
    {
        targetSettings().setSetting(key, value, false);
    }
    // A standing alert by key, or null.
    std::optional<sim::StandingAlert> standing(std::string const& key) const
    {
        for (sim::StandingAlert const& alert : m_alerts->standing()) {
            if (alert.key == key)
                return alert;
        }
        return std::nullopt;
    }

    std::shared_ptr<sim::SimRadar> m_radar = std::make_shared<sim::SimRadar>();
    TestRadioStation m_radio;
    std::unique_ptr<Targets> m_targets;
};

} // namespace vesseltest
