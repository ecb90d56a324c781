#include "SimChartEngine.h"

#include <velmora/InterfaceIds.h>

#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QtQml>

namespace sim {

void EngineJournal::record(std::string operation, QVariant first, QVariant second)
{
    std::lock_guard lock(m_mutex);
    m_calls.push_back({std::move(operation), std::move(first), std::move(second)});
}

std::vector<EngineCall> EngineJournal::calls() const
{
    std::lock_guard lock(m_mutex);
    return m_calls;
}

namespace {
// A small fixed presentation: viewing groups with one nested group, and text groups.
std::vector<DisplayGroupsTree> displayGroupsTrees()
{
    DisplayGroupsTree viewing;
    viewing.name = L"viewing_groups";
    viewing.groups = {
        {L"viewing_group.10000", L"Display base", true, {}},
        {L"viewing_group.31010",
         L"Land features",
         true,
         {{L"viewing_group.31011", L"Buildings", true, {}},
          {L"viewing_group.31012", L"Landmarks", false, {}}}},
        {L"viewing_group.33010", L"Soundings", false, {}},
    };
    DisplayGroupsTree texts;
    texts.name = L"texts";
    texts.groups = {
        {L"texts.11", L"Important text", true, {}},
        {L"texts.23", L"Names", false, {}},
        {L"texts.50", L"Other text", false, {}},
    };
    return {viewing, texts};
}

template <typename Groups>
auto findGroup(Groups& groups, std::wstring const& key) -> decltype(&groups.front())
{
    for (auto& group : groups) {
        if (group.key == key)
            return &group;
        if (auto* child = findGroup(group.children, key))
            return child;
    }
    return nullptr;
}
} // namespace

SimSdkScene::SimSdkScene() : m_displayGroupsTrees(displayGroupsTrees())
{
    addLayer(kEventMarksLayer);
}

SimLayer& SimSdkScene::addLayer(int layerId)
{
    auto& layer = m_layers[layerId];
    if (!layer)
        layer = std::make_unique<SimLayer>();
    return *layer;
}

bool SimSdkScene::isDisplayGroupVisible(std::string const& key) const
{
    std::wstring const wideKey(key.begin(), key.end());
    for (DisplayGroupsTree const& tree : m_displayGroupsTrees) {
        if (DisplayGroup const* group = findGroup(tree.groups, wideKey))
            return group->visible;
    }
    return false;
}

ILayer* SimSdkScene::getLayer(int layerId)
{
    auto const found = m_layers.find(layerId);
    return found == m_layers.end() ? nullptr : found->second.get();
}

bool SimSdkScene::setProperty(PortrayalParameterScene code, QVariant const& value)
{
    m_journal.record("setProperty", static_cast<int>(code), value);
    m_properties[code] = value;
    return true;
}

bool SimSdkScene::setOption(int option, QVariant const& value)
{
    m_journal.record("setOption", option, value);
    m_options[option] = value;
    return true;
}

bool SimSdkScene::getOption(int option, QVariant& value) const
{
    auto const found = m_options.find(option);
    if (found == m_options.end())
        return false;
    value = found->second;
    return true;
}

bool SimSdkScene::getDisplayGroupsTrees(std::vector<DisplayGroupsTree>& trees) const
{
    trees = m_displayGroupsTrees;
    return true;
}

bool SimSdkScene::showDisplayGroup(std::string const& key, bool visible)
{
    m_journal.record("showDisplayGroup", QString::fromStdString(key), visible);
    std::wstring const wideKey(key.begin(), key.end());
    for (DisplayGroupsTree& tree : m_displayGroupsTrees) {
        if (DisplayGroup* group = findGroup(tree.groups, wideKey)) {
            group->visible = visible;
            return true;
        }
    }
    return false;
}

namespace {
// Draws the sea; the chart itself comes with the engine's drawing.
class SceneRenderer : public QQuickFramebufferObject::Renderer, protected QOpenGLFunctions {
public:
    SceneRenderer() { initializeOpenGLFunctions(); }

    QOpenGLFramebufferObject* createFramebufferObject(QSize const& size) override
    {
        QOpenGLFramebufferObjectFormat format;
        format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
        return new QOpenGLFramebufferObject(size, format);
    }

    void render() override
    {
        glClearColor(0.74f, 0.86f, 0.94f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
};
} // namespace

SceneFBO::SceneFBO(QQuickItem* parent) : QQuickFramebufferObject(parent)
{
    setMirrorVertically(true);
}

QQuickFramebufferObject::Renderer* SceneFBO::createRenderer() const
{
    return new SceneRenderer;
}

void SceneFBO::registerQmlType()
{
    qmlRegisterType<SceneFBO>("SDKQMLGL", 1, 0, "SceneFBO");
}

bool SimAisManager::setProperty(AisProperties code, QVariant const& value)
{
    m_journal.record("setProperty", static_cast<int>(code), value);
    return true;
}

bool SimArpaManager::setProperty(ARPAProperties code, QVariant const& value)
{
    m_journal.record("setProperty", static_cast<int>(code), value);
    return true;
}

bool SimManualUpdateManager::setUserObjectsVisible(bool visible)
{
    m_journal.record("setUserObjectsVisible", visible);
    return true;
}

bool SimRadarOverlayManager::setRadarParameter(int radar, int key, QVariant const& value)
{
    m_journal.record("setRadarParameter", radar, QVariantList{key, value});
    return true;
}

bool SimSdkManager::setLanguage(std::string const& language)
{
    m_journal.record("setLanguage", QString::fromStdString(language));
    return true;
}

InterfaceInfo const& SimSdkWrapper::interfaceInfo() const
{
    static InterfaceInfo const info{"0", velmora::interface_ids::kSdkWrapper, "ISdkWrapper",
                                    "v1.0.0", "simulated chart engine", {}};
    return info;
}

} // namespace sim
