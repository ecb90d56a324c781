/*
 * Builds the QML view the GUI tests load components into. The constructor registers the
 * application's resources, publishes the keyboard map, tooltip fake, Gui fake, common model and
 * table-view manager as context properties, and only then loads the harness scene and shows it.
 * Components are made by calling the scene root's own create function. Expressions are evaluated
 * in the root's context, so a broken expression becomes a test failure.
 */
#include "QmlHarness.h"

#include "core/Resources.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQuickItem>

#include <gtest/gtest.h>

namespace guitest {

QmlHarness::QmlHarness()
    : m_tableViewManager(nullptr, [this] { return userFolder(); })
    , m_view(std::make_unique<QQuickView>())
{
    velmora::ecs::registerResources();
    m_keyboard.insert(QStringLiteral("isKeyboardVisible"), false);
    // The context properties are set before setSource so the scene's bindings find them when they
    // are first evaluated.
    QQmlContext* context = m_view->engine()->rootContext();
    context->setContextProperty(QStringLiteral("KeyboardModel"), &m_keyboard);
    context->setContextProperty(QStringLiteral("TooltipControllerObj"), &m_tooltips);
    context->setContextProperty(QStringLiteral("Gui"), &m_gui);
    context->setContextProperty(QStringLiteral("CommonModel"), &m_common);
    context->setContextProperty(QStringLiteral("TableViewManager"), &m_tableViewManager);
    m_view->resize(1000, 800);
    m_view->setSource(QUrl(QStringLiteral("qrc:/test/Harness.qml")));
    m_view->show();
}

QmlHarness::~QmlHarness()
{
    // The view goes first: its items still reach the context objects while they are destroyed.
    m_view.reset();
}

QQuickItem* QmlHarness::root() const
{
    return m_view->rootObject();
}

QObject* QmlHarness::create(QString const& url, QVariantMap const& properties)
{
    QVariant result;
    QMetaObject::invokeMethod(root(), "create", Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, url),
                              Q_ARG(QVariant, properties));
    // A failed invocation or a non-object result converts to null, which callers treat as failure.
    return result.value<QObject*>();
}

QVariant QmlHarness::evaluate(QString const& expression)
{
    QQmlExpression qmlExpression(QQmlEngine::contextForObject(root()), root(), expression);
    QVariant value = qmlExpression.evaluate();
    // Only a nonfatal failure is recorded; the caller still gets the returned value, which may be
    // invalid.
    if (qmlExpression.hasError())
        ADD_FAILURE() << qmlExpression.error().toString().toStdString();
    return value;
}

void QmlHarness::setPalette(int palette)
{
    root()->setProperty("palette", palette);
}

} // namespace guitest
