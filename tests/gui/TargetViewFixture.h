#pragma once
// Fixture of the views of the selected target in the side panel: the settings fixture with speeds
// in knots and distances in nautical miles, the help methods, and stand-ins for the target
// selection ("Targets") and the targets table ("TargetsTableModel"). A test adds the model of its
// kind of target with useModel().

#include "SettingsPagesFixture.h"

#include <QByteArray>
#include <QQuickItem>
#include <QString>

#include <algorithm>
#include <vector>

namespace guitest {

class TargetViewFixture : public SettingsPagesFixture {
protected:
    void SetUp() override
    {
        SettingsPagesFixture::SetUp();
        m_owner->ecsSettings()->setSetting(velmora::ecs::settings::EcsSettings::UNITS_VESSEL_SPEED, 1);
        m_owner->ecsSettings()->setSetting(velmora::ecs::settings::EcsSettings::UNITS_DISTANCE, 0);
        m_help = harness.create(QStringLiteral("qrc:/common/qml/Settings/Other/HelpMethods.qml"), {});
        ASSERT_NE(m_help, nullptr);
        m_targets = stand_in("QtObject { property int selectedType: -1\n"
                             "signal targetSelected(int type, int foid)\n"
                             "function isTargetSelected() { return selectedType } }");
        m_table = stand_in("QtObject { property int modeSet: -1; property bool aisMessagesLogicEnabled: false\n"
                           "function setMode(mode) { modeSet = mode } }");
        QQmlContext* context = harness.engine()->rootContext();
        context->setContextProperty("helpMethods", m_help);
        context->setContextProperty("Targets", m_targets);
        context->setContextProperty("TargetsTableModel", m_table);
    }
    void TearDown() override
    {
        delete m_page;
        m_page = nullptr;
        QQmlContext* context = harness.engine()->rootContext();
        for (char const* name : {"helpMethods", "Targets", "TargetsTableModel"})
            context->setContextProperty(name, nullptr);
        if (!m_modelName.isEmpty())
            context->setContextProperty(m_modelName, nullptr);
        delete m_help;
        SettingsPagesFixture::TearDown();
    }
    // The stand-in model of the view's kind of target under that context name.
    QObject* useModel(QString const& name, QByteArray const& body)
    {
        m_modelName = name;
        QObject* model = stand_in(body);
        harness.engine()->rootContext()->setContextProperty(name, model);
        return model;
    }
    // Opens the view "<folder><file>" that high.
    void open(QString const& file, int height, QString const& folder = QStringLiteral("qrc:/common/qml/AisTarget/"))
    {
        m_page = harness.create(folder + file, {{"width", 600}, {"height", height}});
        ASSERT_NE(m_page, nullptr);
    }
    // Selects a target of that type (0 AIS, 2 radio station) as the selection announces it.
    void select(int type)
    {
        m_targets->setProperty("selectedType", type);
        QMetaObject::invokeMethod(m_targets, "targetSelected", Q_ARG(int, type), Q_ARG(int, 1));
    }
    QString text(char const* name) const { return child(name)->property("text").toString(); }
    // With the page (m_page) filling a box of the side column's size, at 1280x800 shorter than
    // its fields: the first item is in the column at first and the last below it; scrolled to its
    // end, the page brings every item of `last` into the column.
    ::testing::AssertionResult scrollsToItsEnd(QSizeF column, char const* first, std::vector<char const*> const& last)
    {
        auto* page = qobject_cast<QQuickItem*>(m_page);
        QRectF const area = page->mapRectToScene(QRectF(QPointF(), column));
        auto const item = [this](char const* name) { return qobject_cast<QQuickItem*>(child(name)); };
        auto const inColumn = [&](char const* name) {
            QQuickItem* const found = item(name);
            return found && found->isVisible() && area.contains(found->mapRectToScene(QRectF(0, 0, found->width(), found->height())));
        };
        QQuickItem* flickable = item(last.back());
        while (flickable && flickable != page && !flickable->inherits("QQuickFlickable"))
            flickable = flickable->parentItem();
        if (!flickable || !flickable->inherits("QQuickFlickable"))
            return ::testing::AssertionFailure() << "nothing scrolls " << last.back() << " into the column";
        // The positioners lay the fields out when the window next polishes.
        auto const overflow = [&] { return flickable->property("contentHeight").toDouble() - flickable->height(); };
        if (!testsupport::waitFor([&] { return overflow() > 0 && inColumn(first) && !inColumn(last.back()); },
                                  "the page taller than the column"))
            return ::testing::AssertionFailure() << "the page is not taller than the column, or " << first
                                                 << " is not in it at first";
        flickable->setProperty("contentY", overflow());
        // The rows too are laid out anew at the next polish.
        auto const allInColumn = [&] {
            return std::all_of(last.begin(), last.end(), [&](char const* name) { return inColumn(name); });
        };
        if (!testsupport::waitFor(allInColumn, "the last items in the column"))
            return ::testing::AssertionFailure() << "the last items are not in the column at the end";
        return ::testing::AssertionSuccess();
    }

    QObject* m_help = nullptr;
    QObject* m_targets = nullptr;
    QObject* m_table = nullptr;

private:
    QString m_modelName;
};

} // namespace guitest
