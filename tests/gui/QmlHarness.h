#pragma once
// A stand-in for the main window as the component library sees it: the root item `sdkView` with
// `sf` and `palette`, the style object `styles`, the five font loaders and the context objects the
// components call (KeyboardModel, TooltipControllerObj, Gui, and CommonModel with the operator's
// date format, day.month.year until a test sets another). Components are created inside it.

#include "gui/CommonModel.h"
#include "gui/TableViewManager.h"

#include <TestSupport.h>

#include <QObject>
#include <QQmlPropertyMap>
#include <QQuickView>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>

namespace guitest {

class FakeTooltips : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool enabled MEMBER enabled NOTIFY enabledChanged)
public:
    Q_INVOKABLE QString getAbbrevStr(int id) const { return id == 7 ? QStringLiteral("Tooltip seven") : QString(); }
    bool enabled = true;
signals:
    void enabledChanged();
};

class FakeGui : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE int getApplicationType() const { return 1; }
};

class QmlHarness {
public:
    QmlHarness();
    ~QmlHarness();

    QQuickItem* root() const;
    QQmlEngine* engine() const { return m_view->engine(); }
    QQuickView* view() const { return m_view.get(); }
    // Creates the component at url inside the root item with the given initial properties; null on failure.
    QObject* create(QString const& url, QVariantMap const& properties = {});
    // Evaluates a JavaScript expression in the harness's scope (with `Methods` imported).
    QVariant evaluate(QString const& expression);
    void setPalette(int palette);
    QQmlPropertyMap& keyboard() { return m_keyboard; }
    velmora::ecs::gui::CommonModel& common() { return m_common; }
    // The user folder of the published column-width store.
    QString userFolder() const { return m_userFolder.path() + QStringLiteral("/"); }

private:
    testsupport::TempDir m_userFolder;
    velmora::ecs::gui::CommonModel m_common{nullptr};
    velmora::ecs::gui::TableViewManager m_tableViewManager;
    std::unique_ptr<QQuickView> m_view;
    QQmlPropertyMap m_keyboard;
    FakeTooltips m_tooltips;
    FakeGui m_gui;
};

} // namespace guitest
