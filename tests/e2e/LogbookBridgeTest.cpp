// The logbook window on the simulated bridge: the sentences that the sailing ship's sensors send
// reach the sentences table after "Update"; an event mark taken with the event button is stored
// with its screenshot, listed, and renamed from the chart; an alert's acknowledgement is listed on
// the Alerts tab; an export's result is told on the window.

#include "BridgeFixture.h"
#include "QuickItems.h"

#include "SimChartEngine.h"
#include "SimLogBook.h"
#include "SimLogbookLayers.h"
#include "SimSiblings.h"

#include <QAbstractItemModel>
#include <QFileInfo>
#include <QQuickItem>
#include <QTest>

#include <functional>
#include <limits>
#include <list>
#include <map>
#include <memory>
#include <vector>

class LogbookBridgeTest : public BridgeTest {
protected:
    // Opens the logbook window at that page, as the main window's menu does; null when it did not open.
    QQuickItem* openLogbookPage(int page)
    {
        QMetaObject::invokeMethod(contextObject("Gui"), "openWidget", Q_ARG(QString, "Logbook"));
        QQuickItem* root = session().mainWindow()->contentItem();
        // The main window's page "Logbook" holds the logbook window of the same name.
        QQuickItem* logbook = nullptr;
        if (!testsupport::waitFor(
                [&] { return (logbook = testsupport::findItem(testsupport::findItem(root, "Logbook"), "Logbook")) != nullptr; },
                "the logbook window"))
            return nullptr;
        QMetaObject::invokeMethod(logbook, "loadPage", Q_ARG(QVariant, page));
        return logbook;
    }
};

TEST_F(LogbookBridgeTest, SentencesOfTheSimulatedSensorsAppearAfterUpdate)
{
    start({}, true);
    ASSERT_TRUE(waitForScenesReady());
    ASSERT_TRUE(agreeToLicence());
    auto* sentences = qobject_cast<QAbstractItemModel*>(contextObject("LogbookSentencesModel"));
    ASSERT_NE(sentences, nullptr);
    EXPECT_NE(contextObject("LogbookENCModel"), nullptr);
    EXPECT_NE(contextObject("LogbookSettingsModel"), nullptr);
    EXPECT_TRUE(logged(4, "Failed create logbook sentences model").empty());
    EXPECT_TRUE(logged(4, "Failed create logbook ENC model").empty());
    EXPECT_TRUE(logged(4, "Failed create logbook settings model").empty());

    ASSERT_NE(contextObject("Gui"), nullptr);
    QQuickItem* logbook = openLogbookPage(6);
    ASSERT_NE(logbook, nullptr);
    QQuickItem* update = testsupport::findItem(logbook, "logbookUpdateButton");
    ASSERT_NE(update, nullptr);
    auto const sentencesListed = [&] {
        QMetaObject::invokeMethod(update, "clicked");
        QModelIndex const first = sentences->index(0, 0);
        QString const sentence = first.data(266).toString();
        return sentences->rowCount() > 0 && (sentence.startsWith('$') || sentence.startsWith('!'))
            && !first.data(262).toString().isEmpty(); // with the sensor's name
    };
    EXPECT_TRUE(testsupport::waitFor(sentencesListed, "the sensors' sentences in the table", 60000));
}

TEST_F(LogbookBridgeTest, AnEventMarkIsStoredListedAndRenamedFromTheChart)
{
    start({}, true);
    ASSERT_TRUE(waitForScenesReady());
    ASSERT_TRUE(agreeToLicence());
    EXPECT_TRUE(logged(4, "Failed create logbook events model").empty());
    EXPECT_TRUE(logged(4, "Failed create logbook standart position model").empty());
    EXPECT_TRUE(logged(4, "Failed create logbook Alert model").empty());
    auto* events = qobject_cast<QAbstractItemModel*>(contextObject("LogbookEventsModel"));
    ASSERT_NE(events, nullptr);
    QQuickItem* root = session().mainWindow()->contentItem();
    std::shared_ptr<sim::SimLogBook> const store = session().bridge().logbook()->logBook();

    // The event button, once own ship has a position.
    QQuickItem* button = testsupport::findItem(root, "buttonEvent");
    ASSERT_NE(button, nullptr);
    std::vector<LogRecordOperationalMark> marks;
    auto const stored = [&] {
        marks.clear();
        std::uint64_t count = 0;
        store->getOperationalMarks(0, std::numeric_limits<std::int64_t>::max(), marks, count);
        return !marks.empty();
    };
    // Pressed again while own ship has no position yet.
    std::size_t refusals = 0;
    QMetaObject::invokeMethod(button, "clicked");
    ASSERT_TRUE(testsupport::waitFor(
        [&] {
            std::size_t const now = logged(4, "Coordinates invalid").size();
            if (now > refusals) {
                refusals = now;
                QMetaObject::invokeMethod(button, "clicked");
            }
            return stored();
        },
        "a stored event mark", 30000));
    LogRecordOperationalMark const mark = marks.front();
    ASSERT_TRUE(mark.screenshotPath.has_value());
    // Named from the root of the system, as the logbook's export shows it; the file lies there.
    QString const shot = QString::fromStdString(*mark.screenshotPath);
    EXPECT_TRUE(shot.startsWith("/opt/velmora/orvane/var/screenshots/")) << shot.toStdString();
    EXPECT_TRUE(QFileInfo(m_root.path() + shot).isFile()) << shot.toStdString();

    // Listed on the event page after "Update".
    QQuickItem* logbook = openLogbookPage(4);
    ASSERT_NE(logbook, nullptr);
    QQuickItem* update = testsupport::findItem(logbook, "logbookUpdateButton");
    ASSERT_NE(update, nullptr);
    EXPECT_TRUE(testsupport::waitFor(
        [&] {
            QMetaObject::invokeMethod(update, "clicked");
            return events->rowCount() > 0;
        },
        "the mark in the table", 60000));

    // Shown on the chart with the stored number, a click on the mark opens the editor; its save
    // renames the mark.
    QQuickItem* show = testsupport::findItem(logbook, "logbookShowButton");
    ASSERT_NE(show, nullptr);
    QMetaObject::invokeMethod(show, "clicked");
    auto* marksModel = contextObject("LogbookEventsModel");
    auto* main = session().mainWindow()->findChild<sim::SceneFBO*>("main");
    ASSERT_NE(main, nullptr);
    QGeoCoordinate const at(mark.latitude, mark.longitude);
    // The mark drawn when it was taken carries number 0 until the show has replaced the layer's
    // marks with the stored ones.
    auto const drawnNumbers = [&] {
        std::list<std::shared_ptr<IChartObject>> objects;
        main->sdkScene()->objectsInRect(at.atDistanceAndAzimuth(100, 315), at.atDistanceAndAzimuth(100, 135), objects);
        std::vector<unsigned> numbers;
        for (auto const& object : objects) {
            QVariant number;
            if (object && object->getAttributeValue(sim::SimEventMarksLayer::kNumberAttribute, number))
                numbers.push_back(number.toUInt());
        }
        return numbers;
    };
    ASSERT_TRUE(testsupport::waitFor(
        [&] {
            bool shown = false;
            QMetaObject::invokeMethod(marksModel, "isObjectsVisible", Q_RETURN_ARG(bool, shown));
            bool busy = true;
            QMetaObject::invokeMethod(marksModel, "isBusy", Q_RETURN_ARG(bool, busy));
            return shown && !busy && drawnNumbers() == std::vector<unsigned>{unsigned(mark.number)};
        },
        "the stored mark on the chart"));
    main->setSceneScale(20000);
    main->setGeoCenter(at.latitude(), at.longitude());
    QPointF const local = main->simScene().view().toPixel(at);
    QTest::mouseClick(session().mainWindow(), Qt::LeftButton, Qt::NoModifier, main->mapToScene(local).toPoint());
    // The editor is made the first time it is wanted.
    QQuickItem* editor = nullptr;
    ASSERT_TRUE(testsupport::waitFor(
        [&] { return (editor = testsupport::findItem(root, "eventMarkEdit")) != nullptr && editor->isVisible(); },
        "the mark editor"));
    EXPECT_EQ(editor->property("number").toInt(), mark.number);
    testsupport::findItem(editor, "eventMarkName")->setProperty("text", "Pilot boarding");
    QMetaObject::invokeMethod(testsupport::findItem(editor, "eventMarkSave"), "clicked");
    EXPECT_FALSE(editor->isVisible());
    LogRecordOperationalMark renamed;
    ASSERT_TRUE(store->getOperationalMarkByNumber(mark.number, renamed));
    EXPECT_EQ(renamed.name.value_or(""), "Pilot boarding");
}

namespace {

// The texts drawn in each row of a table: the visible text items under it, grouped by the height
// at which they stand in the window.
std::map<int, QStringList> drawnRows(QQuickItem* table)
{
    std::map<int, QStringList> rows;
    std::function<void(QQuickItem*)> collect = [&](QQuickItem* item) {
        for (QQuickItem* child : item->childItems()) {
            if (!child->isVisible())
                continue;
            if (child->inherits("QQuickText") && !child->property("text").toString().isEmpty()) {
                int const y = qRound(child->mapToScene(QPointF(0, child->height() / 2)).y());
                rows[y] << child->property("text").toString();
            }
            collect(child);
        }
    };
    collect(table);
    return rows;
}

} // namespace

// An alert acknowledged with the panel's ACK leaves its trace in the logbook: the Alerts tab shows
// its raise and its acknowledgement, each under CHANGE.
TEST_F(LogbookBridgeTest, AnAcknowledgementIsListedOnTheAlertsTab)
{
    start();
    ASSERT_TRUE(waitForScenesReady());
    ASSERT_TRUE(agreeToLicence());
    QQuickItem* root = session().mainWindow()->contentItem();
    auto const manager = session().bridge().alerts()->alertsManager();
    auto const key = manager->createAlertKey(L"", L"Voyage", 3024);
    ASSERT_TRUE(manager->raise(key, 2, 0, L"Voyage", L"XTD Limit error", L"XTD Limit error"));

    QObject* gui = contextObject("Gui");
    ASSERT_NE(gui, nullptr);
    QMetaObject::invokeMethod(gui, "openWidget", Q_ARG(QString, "alertsWidget"));
    QQuickItem* ack = nullptr;
    ASSERT_TRUE(testsupport::waitFor(
        [&] {
            QQuickItem* const panel = testsupport::findItem(root, "alertsWidgetView");
            ack = panel ? testsupport::findItem(panel, "ackButton") : nullptr;
            return ack && ack->isVisible() && ack->isEnabled();
        },
        "the panel's ACK button"));
    QMetaObject::invokeMethod(ack, "clicked");
    ASSERT_TRUE(manager->query(key)->isAcknowledged());

    QQuickItem* logbook = openLogbookPage(2);
    ASSERT_NE(logbook, nullptr);
    QQuickItem* update = testsupport::findItem(logbook, "logbookUpdateButton");
    ASSERT_NE(update, nullptr);
    auto const rowWith = [&](QString const& change) {
        QQuickItem* table = testsupport::findItem(logbook, "LogbookAlertsTable");
        if (!table)
            return false;
        for (auto const& [y, texts] : drawnRows(table)) {
            if (texts.contains("XTD Limit error") && texts.contains(change))
                return true;
        }
        return false;
    };
    EXPECT_TRUE(testsupport::waitFor(
        [&] {
            QMetaObject::invokeMethod(update, "clicked");
            return rowWith("Raised") && rowWith("Acknowledged");
        },
        "the raise and the acknowledgement on the Alerts tab", 60000));
    QQuickItem* table = testsupport::findItem(logbook, "LogbookAlertsTable");
    ASSERT_NE(table, nullptr);
    QStringList drawn;
    for (auto const& [y, texts] : drawnRows(table))
        drawn << texts.join(" | ");
    EXPECT_TRUE(drawn.join("\n").contains("CHANGE")) << drawn.join("\n").toStdString();
}

// The export's result is told where the officer started it, on the logbook window's information
// line, not folded among the chart's messages.
TEST_F(LogbookBridgeTest, TheExportsResultIsToldOnTheLogbookWindow)
{
    start();
    ASSERT_TRUE(waitForScenesReady());
    ASSERT_TRUE(agreeToLicence());
    QQuickItem* logbook = openLogbookPage(0);
    ASSERT_NE(logbook, nullptr);
    QMetaObject::invokeMethod(logbook, "openExport");
    QQuickItem* exportPage = nullptr;
    ASSERT_TRUE(testsupport::waitFor(
        [&] { return (exportPage = testsupport::findItem(logbook, "ExportPage")) != nullptr; }, "the export page"));
    QQuickItem* info = testsupport::findItem(logbook, "logbookInfo");
    ASSERT_NE(info, nullptr);
    QQuickItem* folded = testsupport::findItem(session().mainWindow()->contentItem(), "messageText");
    ASSERT_NE(folded, nullptr);

    QMetaObject::invokeMethod(exportPage, "exportTo", Q_ARG(QVariant, QStringLiteral("SAMPLE_STICK")));
    ASSERT_TRUE(testsupport::waitFor([&] { return !info->property("text").toString().isEmpty(); },
                                     "the export's result on the logbook window", 60000));
    QString const told = info->property("text").toString();
    EXPECT_TRUE(told.startsWith("Export completed successfully. File: ")) << told.toStdString();
    QString const written = told.mid(told.indexOf("File: ") + 6).split(", ").value(0);
    EXPECT_TRUE(QFileInfo(m_root.path() + "/media/SAMPLE_STICK/selka_export/" + written).isFile())
        << written.toStdString();
    EXPECT_FALSE(folded->property("text").toString().contains("Export")) << folded->property("text").toString().toStdString();
}
