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
    trees.clear();
    return true;
}

bool SimSdkScene::showDisplayGroup(std::string const& key, bool visible)
{
    m_journal.record("showDisplayGroup", QString::fromStdString(key), visible);
    auto const found = m_displayGroups.find(key);
    if (found == m_displayGroups.end())
        return false;
    found->second = visible;
    return true;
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
