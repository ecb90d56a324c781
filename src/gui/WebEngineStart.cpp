#include "WebEngineStart.h"

#include "core/Log.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlError>

#include <unistd.h>

#include <memory>

using namespace velmora::logger;

namespace velmora::ecs::gui {

namespace {

// The engine's browser ends the whole process when it starts as root with its sandbox on: a
// module never ends its host.
bool sandboxRefusesToStart()
{
    if (::geteuid() != 0 || !qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        return false;
    return !qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").split(QLatin1Char(' ')).contains(QStringLiteral("--no-sandbox"));
}

} // namespace

WebEngineStart::WebEngineStart(QQmlEngine& engine, QObject* parent) : QObject(parent)
{
    if (!QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts)) {
        ECS_LOG(INFO) << "web engine not started: the host did not prepare it";
        m_failure = tr("The host of this application did not prepare the web engine before it started.");
        return;
    }
    if (sandboxRefusesToStart()) {
        ECS_LOG_ERROR(ERROR) << "web engine not started: its sandbox does not run as root "
                                "(QTWEBENGINE_DISABLE_SANDBOX is not set)";
        m_failure = tr("The web engine does not start as root with its sandbox on. Start the bridge with the "
                       "environment variable QTWEBENGINE_DISABLE_SANDBOX=1 set, or not as root.");
        return;
    }
    // Reading the default profile makes it, and with it the engine and its zygotes; the profile
    // belongs to the engine, not to this object.
    QQmlComponent component(&engine);
    component.setData("import QtQml 2.15\n"
                      "import QtWebEngine 1.10\n"
                      "QtObject { readonly property QtObject profile: WebEngine.defaultProfile }\n",
                      QUrl(QStringLiteral("qrc:/WebEngineStart.qml")));
    std::unique_ptr<QObject> const started(component.create());
    if (!started || !started->property("profile").value<QObject*>()) {
        QStringList errors;
        for (QQmlError const& error : component.errors())
            errors << error.toString();
        QString const why = errors.join(QStringLiteral("; "));
        ECS_LOG_ERROR(ERROR) << "web engine not started: " << why;
        m_failure = tr("The web engine did not start: %1").arg(why);
        return;
    }
    ECS_LOG(INFO) << "web engine started";
}

} // namespace velmora::ecs::gui
