// NAVTEX on the simulated bridge: the receiver stores a sample warning and announces it with
// event 70; the officer reads it, moves its position and text into a user object, and deletes it.

#include "BridgeFixture.h"
#include "SimNavtexReceiver.h"

#include <QuickItems.h>

#include <QAbstractItemModel>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {

class NavtexBridgeTest : public BridgeTest {
protected:
    QQuickItem* item(char const* name) const
    {
        return testsupport::findItem(m_session->mainWindow()->contentItem(), name);
    }
    QObject* contextObject(char const* name) const
    {
        return QQmlEngine::contextForObject(m_session->mainWindow())->contextProperty(name).value<QObject*>();
    }
    void click(QQuickItem* target)
    {
        ASSERT_NE(target, nullptr);
        QPointF const centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(m_session->mainWindow(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }
    std::vector<std::string> storedCodes() const
    {
        std::vector<velmora::NavtexMessageHeader> headers;
        m_session->bridge().navtex()->getHeaders(headers);
        std::vector<std::string> codes;
        for (auto const& header : headers)
            codes.push_back(header.code);
        return codes;
    }
};

TEST_F(NavtexBridgeTest, AReceivedWarningIsReadMovedIntoAUserObjectAndDeleted)
{
    start();
    ASSERT_TRUE(waitForScenesReady());
    ASSERT_TRUE(agreeToLicence());

    // The first two sample messages: a wreck warning with its position, and a light warning.
    sim::NavtexSamples samples = sim::NavtexSamples::load(sim::SimNavtexReceiver::sampleFile());
    ASSERT_TRUE(samples.errors.isEmpty());
    samples.messages.resize(2);
    sim::SimNavtexReceiver receiver(session().bridge().navtex(), session().bridge().dispatcher(), samples.messages);
    receiver.start(0, 50);
    ASSERT_TRUE(testsupport::waitFor([this] { return storedCodes().size() == 2; }, "two messages received"));

    QQuickItem* messageText = item("messageText");
    ASSERT_NE(messageText, nullptr);
    EXPECT_TRUE(testsupport::waitFor(
        [messageText] { return messageText->property("text").toString() == "NAVTEX message received"; },
        "the operator message"));

    // The NAVTEX widget lists both, refreshed by event 70.
    QObject* navtex = contextObject("NavtexModel");
    ASSERT_NE(navtex, nullptr);
    ASSERT_TRUE(testsupport::waitFor([navtex] { return qobject_cast<QAbstractItemModel*>(navtex)->rowCount() == 2; },
                                     "the table refreshed"));
    QMetaObject::invokeMethod(item("basementLayout"), "showBasementWidget", Q_ARG(QVariant, "navtexWidget"),
                              Q_ARG(QVariant, true));
    QQuickItem* table = nullptr;
    ASSERT_TRUE(testsupport::waitFor([&] { return (table = item("NavtexMessagesTable")) != nullptr; }, "the list"));
    auto* proxy = qobject_cast<QAbstractItemModel*>(table->property("model").value<QObject*>());
    ASSERT_NE(proxy, nullptr);
    ASSERT_EQ(proxy->rowCount(), 2);
    int wreckRow = -1;
    for (int row = 0; row < 2; ++row) {
        if (proxy->index(row, 0).data(260).toString() == "01") // NumberRole
            wreckRow = row;
    }
    ASSERT_GE(wreckRow, 0);

    // Read it.
    QMetaObject::invokeMethod(table->parentItem(), "openRow", Q_ARG(QVariant, wreckRow));
    QQuickItem* body = nullptr;
    ASSERT_TRUE(testsupport::waitFor([&] { return (body = item("navtexMessageText")) != nullptr; }, "reading page"));
    EXPECT_TRUE(body->property("text").toString().contains("DANGEROUS WRECK REPORTED IN POSITION 60-03.6N 004-52.2E."));

    // Make a user object from it: the window opens beside the manual updates widget.
    click(item("addUserObjectButton"));
    EXPECT_TRUE(item("navtexWindow")->isVisible());
    EXPECT_TRUE(item("ManualUpdateRoot")->isVisible());
    QObject* editor = contextObject("ManualUpdatesObjectEditorModel");
    ASSERT_NE(editor, nullptr);
    // The operator picks a user-chart point class, which offers the information attribute, in the
    // object dictionary.
    ASSERT_TRUE(QMetaObject::invokeMethod(editor, "loadObjectTemplate", Q_ARG(QString, "Razazazs Objects"),
                                          Q_ARG(QString, "Cartographic symbol")));

    QQuickItem* coords = item("coordsToUserObject");
    click(coords);
    ASSERT_TRUE(testsupport::waitFor([coords] { return coords->isEnabled(); }, "the position search"));
    QStringList points;
    QMetaObject::invokeMethod(editor, "getGeoPoints", Q_RETURN_ARG(QStringList, points));
    EXPECT_EQ(points, QStringList{QString::fromUtf8("60°03.600'N 004°52.200'E")});

    click(item("infoToUserObject"));
    auto* attributes = qobject_cast<QAbstractItemModel*>(contextObject("ManualUpdatesObjectAttributesModel"));
    ASSERT_NE(attributes, nullptr);
    QString information;
    for (int row = 0; row < attributes->rowCount(); ++row) {
        if (attributes->index(row, 0).data(257).toString() == "Information")
            information = attributes->index(row, 0).data(263).toList().value(0).toString();
    }
    EXPECT_TRUE(information.contains("DANGEROUS WRECK"));

    // Back to the list and delete it.
    click(item("navtexWindowClose"));
    QMetaObject::invokeMethod(item("basementLayout"), "showBasementWidget", Q_ARG(QVariant, "navtexWidget"),
                              Q_ARG(QVariant, true));
    click(item("backButton"));
    ASSERT_TRUE(testsupport::waitFor([&] { return (table = item("NavtexMessagesTable")) != nullptr; }, "the list"));
    QMetaObject::invokeMethod(table->parentItem(), "askDelete", Q_ARG(QVariant, wreckRow));
    QMetaObject::invokeMethod(item("navtexDeleteDialog"), "apply");
    EXPECT_EQ(storedCodes(), std::vector<std::string>{"KA02"});
    EXPECT_EQ(proxy->rowCount(), 1);
}

TEST_F(NavtexBridgeTest, WithoutTheNavtexModuleTheWidgetStaysEmpty)
{
    start({"navtex"});
    ASSERT_TRUE(waitForScenesReady());
    QMetaObject::invokeMethod(item("basementLayout"), "showBasementWidget", Q_ARG(QVariant, "navtexWidget"),
                              Q_ARG(QVariant, true));
    QQuickItem* table = nullptr;
    ASSERT_TRUE(testsupport::waitFor([&] { return (table = item("NavtexMessagesTable")) != nullptr; }, "the list"));
    EXPECT_EQ(table->property("rowCount").toInt(), 0);
    EXPECT_FALSE(logged(4, "navtex is nullptr").empty());
}

} // namespace
