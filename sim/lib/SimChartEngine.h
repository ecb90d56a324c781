#pragma once
// The simulated chart engine: the wrapper module, its manager, and the scene item "SceneFBO" in
// the QML module "SDKQMLGL" 1.0. Scenes journal the calls they receive for inspection by tests.

#include <velmora/sdk/ISdk.h>

#include <QQuickFramebufferObject>
#include <QVariant>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace sim {

// One call received by a scene, manager or layer, as "operation", its two arguments.
struct EngineCall {
    std::string operation;
    QVariant first;
    QVariant second;
};

class EngineJournal {
public:
    void record(std::string operation, QVariant first = {}, QVariant second = {});
    std::vector<EngineCall> calls() const;

private:
    mutable std::mutex m_mutex;
    std::vector<EngineCall> m_calls;
};

class SimLayer : public ILayer {
public:
    void setVisible(bool visible) override { m_visible = visible; }
    bool isVisible() const { return m_visible; }

private:
    bool m_visible = true;
};

class SimSdkScene : public ISDKScene {
public:
    ILayer* getLayer(int layerId) override;
    bool setProperty(PortrayalParameterScene code, QVariant const& value) override;
    bool setOption(int option, QVariant const& value) override;
    bool getOption(int option, QVariant& value) const override;
    bool getDisplayGroupsTrees(std::vector<DisplayGroupsTree>& trees) const override;
    bool showDisplayGroup(std::string const& key, bool visible) override;

    EngineJournal const& journal() const { return m_journal; }

private:
    std::map<int, std::unique_ptr<SimLayer>> m_layers;
    std::map<int, QVariant> m_properties;
    std::map<int, QVariant> m_options;
    std::map<std::string, bool> m_displayGroups;
    EngineJournal m_journal;
};

// The chart scene item of the main window.
class SceneFBO : public QQuickFramebufferObject, public IScene {
    Q_OBJECT
public:
    explicit SceneFBO(QQuickItem* parent = nullptr);
    Renderer* createRenderer() const override;
    ISDKScene* sdkScene() override { return &m_scene; }
    SimSdkScene& simScene() { return m_scene; }

    // Registers "SceneFBO" in "SDKQMLGL" 1.0; the host does it before it loads the module.
    static void registerQmlType();

private:
    SimSdkScene m_scene;
};

class SimAisManager : public IAisManager {
public:
    bool setProperty(AisProperties code, QVariant const& value) override;
    EngineJournal const& journal() const { return m_journal; }

private:
    EngineJournal m_journal;
};

class SimArpaManager : public IArpaManager {
public:
    bool setProperty(ARPAProperties code, QVariant const& value) override;
    EngineJournal const& journal() const { return m_journal; }

private:
    EngineJournal m_journal;
};

class SimManualUpdateManager : public IManualUpdateManager {
public:
    bool setUserObjectsVisible(bool visible) override;
    EngineJournal const& journal() const { return m_journal; }

private:
    EngineJournal m_journal;
};

class SimRadarOverlayManager : public IRadarOverlayManager {
public:
    bool setRadarParameter(int radar, int key, QVariant const& value) override;
    EngineJournal const& journal() const { return m_journal; }

private:
    EngineJournal m_journal;
};

// The engine's manager; a sub-manager can be taken away to simulate an engine without it.
// The manager journals its own calls (setLanguage).
class SimSdkManager : public ISdkManager {
public:
    IAisManager* getAisManager() override { return m_aisPresent ? &m_ais : nullptr; }
    IArpaManager* getArpaManager() override { return m_arpaPresent ? &m_arpa : nullptr; }
    bool setLanguage(std::string const& language) override;
    IManualUpdateManager* manualUpdateManager() override
    {
        return m_manualUpdatePresent ? &m_manualUpdate : nullptr;
    }
    IRadarOverlayManager* radarOverlayManager() override
    {
        return m_radarOverlayPresent ? &m_radarOverlay : nullptr;
    }
    SimAisManager& ais() { return m_ais; }
    SimArpaManager& arpa() { return m_arpa; }
    SimManualUpdateManager& manualUpdate() { return m_manualUpdate; }
    SimRadarOverlayManager& radarOverlay() { return m_radarOverlay; }
    EngineJournal const& journal() const { return m_journal; }

    void setAisPresent(bool present) { m_aisPresent = present; }
    void setArpaPresent(bool present) { m_arpaPresent = present; }
    void setManualUpdatePresent(bool present) { m_manualUpdatePresent = present; }
    void setRadarOverlayPresent(bool present) { m_radarOverlayPresent = present; }

private:
    SimAisManager m_ais;
    SimArpaManager m_arpa;
    SimManualUpdateManager m_manualUpdate;
    SimRadarOverlayManager m_radarOverlay;
    EngineJournal m_journal;
    bool m_aisPresent = true;
    bool m_arpaPresent = true;
    bool m_manualUpdatePresent = true;
    bool m_radarOverlayPresent = true;
};

class SimSdkWrapper : public ISdkWrapper {
public:
    SimSdkWrapper() : m_manager(std::make_shared<SimSdkManager>()) {}
    InterfaceInfo const& interfaceInfo() const override;
    std::weak_ptr<ISdkManager> getSdkManager() override { return m_manager; }
    std::shared_ptr<SimSdkManager> manager() const { return m_manager; }

private:
    std::shared_ptr<SimSdkManager> m_manager;
};

} // namespace sim
