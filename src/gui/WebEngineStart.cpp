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

bool startWebEngine(QQmlEngine& engine)
{
    if (!QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts)) {
        ECS_LOG(INFO) << "web engine not started: the host did not prepare it";
        return false;
    }
    if (sandboxRefusesToStart()) {
        ECS_LOG_ERROR(ERROR) << "web engine not started: its sandbox does not run as root "
                                "(QTWEBENGINE_DISABLE_SANDBOX is not set)";
        return false;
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
        ECS_LOG_ERROR(ERROR) << "web engine not started: " << errors.join(QStringLiteral("; "));
        return false;
    }
    ECS_LOG(INFO) << "web engine started";
    return true;
}

} // namespace velmora::ecs::gui
