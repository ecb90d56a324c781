#include "GuiBase.h"

#include "VLMWindow.h"
#include "core/App.h"
#include "core/Log.h"

#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickFramebufferObject>
#include <QQuickItem>
#include <QtQml>

using namespace velmora::logger;

namespace velmora::ecs::gui {

GuiBase::GuiBase(QObject* parent) : QObject(parent)
{
    qmlRegisterType<VLMWindow>("VLMWindow", 1, 0, "VLMWindow");
    connect(this, &GuiBase::scenesReady, this, &GuiBase::postInitialize);
}

bool GuiBase::initialize(QQmlApplicationEngine* engine)
{
    m_engine = engine;
    if (!m_engine) {
        ECS_LOG_ERROR(ERROR) << "QQmlApplicationEngine nullptr";
        return false;
    }
    QQmlContext* context = m_engine->rootContext();
    if (!context) {
        ECS_LOG_ERROR(ERROR) << "context is nullptr";
        return false;
    }
    context->setContextProperty("Gui", this);
    initializeWindow(m_engine);
    return true;
}

void GuiBase::postInitialize() {}

void GuiBase::shutdown() {}

void GuiBase::addMessage(QString const&, int) {}

void GuiBase::addMessage(QString const& message)
{
    addMessage(message, 15);
}

void GuiBase::addPermanentMessage(QString const& key, QString const& text)
{
    m_permanentMessages.insert(key, text);
}

void GuiBase::removePermanentMessage(QString const& key)
{
    m_permanentMessages.remove(key);
}

int GuiBase::getApplicationType() const
{
    return App::GetInstance()->applicationType();
}

VLMWindow* GuiBase::getWindow(unsigned n) const
{
    return qobject_cast<VLMWindow*>(getQuickWindow(n));
}

QQuickWindow* GuiBase::getQuickWindow(unsigned n) const
{
    if (!m_engine)
        return nullptr;
    auto const roots = m_engine->rootObjects();
    if (n >= static_cast<unsigned>(roots.size()))
        return nullptr;
    return qobject_cast<QQuickWindow*>(roots.at(static_cast<int>(n)));
}

QObject* GuiBase::getScene(QString const& name, unsigned n) const
{
    QQuickWindow* window = getQuickWindow(n);
    if (!window)
        return nullptr;
    // Items declared in the window's QML have the window as their QObject parent.
    auto const items = window->findChildren<QQuickFramebufferObject*>(name);
    return items.isEmpty() ? nullptr : items.first();
}

} // namespace velmora::ecs::gui
