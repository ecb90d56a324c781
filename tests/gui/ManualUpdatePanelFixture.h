/*
 * Setting up runs the base fixture first, then installs the shared simulated engine as the
 * application's SDK manager, gives both models a GUI-access callback that returns null, and binds
 * the facade to the harness's root QML context. Every view made through open is kept in m_views
 * and deleted in TearDown. Deferred deletes are then flushed before the engine is detached and the
 * base fixture tears down, so no view outlives the models and engine it reads.
 */
#pragma once
// Fixture of the manual-update panel's view tests: the real facade over the stand-in chart engine,
// its models published to the harness, and the views made in a test deleted at its end.

#include "SettingsPagesFixture.h"
#include "SimChartEngine.h"
#include "UserChartTemplates.h"
#include "charts/ManualUpdates.h"
#include "charts/ManualUpdatesHistoryTreeModel.h"
#include "charts/ManualUpdatesObjectEditorModel.h"
#include "core/App.h"

#include <QQmlContext>
#include <QQuickItem>
#include <QSignalSpy>

#include <memory>
#include <vector>

namespace guitest {

class ManualUpdatePanelFixture : public SettingsPagesFixture {
protected:
    static inline QString const kPanelPages = QStringLiteral("qrc:/common/qml/ManualUpdates/ManualUpdates/");

    void SetUp() override
    {
        SettingsPagesFixture::SetUp();
        velmora::ecs::App::GetInstance()->setSdkManager(m_engine);
        editor()->setGuiAccess([] { return nullptr; });
        history()->setGuiAccess([] { return nullptr; });
        m_facade.setQmlContext(harness.engine()->rootContext());
    }
    void TearDown() override
    {
        for (QObject* view : m_views)
            delete view;
        // Flushing here runs any deleteLater requests left by the deleted views while the engine
        // is still installed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        velmora::ecs::App::GetInstance()->setSdkManager({});
        SettingsPagesFixture::TearDown();
    }
    velmora::ecs::gui::ManualUpdatesObjectEditorModel* editor() const
    {
        return m_facade.getManualUpdatesObjectEditorModel();
    }
    velmora::ecs::gui::ManualUpdatesHistoryTreeModel* history() const
    {
        return m_facade.getManualUpdatesHistoryTreeModel();
    }
    QQuickItem* open(QString const& url)
    {
        QObject* view = harness.create(url, {{"width", 900}, {"height", 400}});
        EXPECT_NE(view, nullptr) << url.toStdString();
        m_views.push_back(view);
        // Returns null both when creation failed and when the root object is not a QQuickItem, but
        // the expectation above reports only the first case.
        return qobject_cast<QQuickItem*>(view);
    }
    // ASSERT_TRUE in a void helper returns only from this helper, so a failed add marks the test
    // failed while the caller carries on.
    void addUserObject(std::wstring name) { ASSERT_TRUE(testsupport::addUserChartObject(*m_engine, std::move(name))); }
    std::vector<std::wstring> userChartNames() { return testsupport::userChartNames(*m_engine); }
    static QQuickItem* find(QQuickItem* under, QString const& name)
    {
        QQuickItem* item = testsupport::findItem(under, name);
        EXPECT_NE(item, nullptr) << name.toStdString();
        return item;
    }

    std::shared_ptr<sim::SimSdkManager> m_engine = std::make_shared<sim::SimSdkManager>();
    velmora::ecs::gui::ManualUpdates m_facade;
    std::vector<QObject*> m_views;
};

} // namespace guitest
