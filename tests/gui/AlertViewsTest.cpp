// The alert views: the icon delegate's picture for every priority, state and blink phase in the
// three palettes, the elapsed-time text of the table and the strip, and the views over the alert
// model and the stand-in alert manager: loading, the strip's counts, blinking, acknowledging a
// row, the hazard button and the hazard page.

#include "HarnessTest.h"

#include "SimChartEngine.h"
#include "SimSiblings.h"
#include "alerts/AlertModel.h"
#include "core/App.h"
#include "voyage/GroundingCheck.h"

#include <QQmlContext>
#include <QElapsedTimer>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <map>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>

#include <QuickItems.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

// QQuickImage's status Ready.
constexpr int ImageReady = 1;

// Every item below `under` with that object name, depth first.
void collect(QQuickItem* under, QString const& name, QList<QQuickItem*>& found)
{
    // The search keeps going below a match, so items of the same name that are nested inside one
    // another are all found, parents before their children.
    for (QQuickItem* child : under->childItems()) {
        if (child->objectName() == name)
            found << child;
        collect(child, name, found);
    }
}

// Fixture for the alert icon delegate and the elapsed-time helper; m_view holds the one view each
// test currently has.
class AlertViewsTest : public guitest::HarnessTest {
protected:
    // The view is deleted and pending events are processed before the harness shuts down, so
    // deferred deletions of its items run while the engine still exists.
    void TearDown() override
    {
        delete m_view;
        m_view = nullptr;
        QCoreApplication::processEvents();
        guitest::HarnessTest::TearDown();
    }
    // The previous delegate is deleted before a new one is made, so each case of a loop checks a
    // fresh delegate created with that code and blink phase.
    QObject* icon(QString const& code, bool offImage)
    {
        delete m_view;
        m_view = harness.create(QStringLiteral("qrc:/common/qml/AlertsManager/AlertIconDelegate.qml"),
                                {{"code", code}, {"offImage", offImage}});
        EXPECT_NE(m_view, nullptr);
        return m_view;
    }
    QQuickItem* image() const
    {
        return testsupport::findItem(qobject_cast<QQuickItem*>(m_view), QStringLiteral("alertIcon"));
    }

    QObject* m_view = nullptr;
};

TEST_F(AlertViewsTest, TheIconDelegateShowsThePictureOfEachCodeAndBlinkPhase)
{
    struct Case {
        char const* code;
        bool offImage;
        char const* file;
    };
    // Each case gives a code, the offImage flag and the file that fileName must name. The same
    // file is expected under the day folder, because the palette is not changed here.
    Case const cases[] = {
        // The alert table: priority, state, acknowledged.
        {"250", true, "alarm_unackn_on.png"},
        {"250", false, "alarm_unackn_off.png"},
        {"221", false, "alarm_ackn_on.png"},
        {"241", true, "alarm_sil_on.png"},
        {"150", false, "warning_unackn_off.png"},
        {"130", true, "warning_rectif_on.png"},
        {"110", false, "warning_transf_off.png"},
        {"100", false, "warning_normal.png"},
        {"200", true, "alarm_normal.png"},
        {"000", true, "caution_normal.png"},
        {"050", false, "caution.png"},
        {"351", true, "emergency_off.png"},
        {"351", false, "emergency_on.png"},
        // The logbook's alert table: two digits, no blinking.
        {"25", false, "alarm_unackn_off.png"},
        {"14", false, "warning_sil_off.png"},
        {"00", false, "caution_normal.png"},
        {"35", false, "emergency_on.png"},
        // Shorter codes: a missing state reads as normal, a missing code as a normal caution.
        {"2", false, "alarm_normal.png"},
        {"3", false, "emergency_on.png"},
        {"", false, "caution_normal.png"},
    };
    // For each case the test checks fileName, the source URL built from it, that the picture
    // loads, and that it is visible.
    for (Case const& c : cases) {
        SCOPED_TRACE(std::string(c.code) + (c.offImage ? " on" : " off"));
        ASSERT_NE(icon(c.code, c.offImage), nullptr);
        EXPECT_EQ(m_view->property("fileName").toString(), c.file);
        QQuickItem* picture = image();
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->property("source").toUrl(),
                  QUrl(QStringLiteral("qrc:/common/images/AlertsList/day/") + c.file));
        // A source that names a missing resource would never reach Ready, so this wait also proves
        // the picture exists.
        EXPECT_TRUE(testsupport::waitFor([&] { return picture->property("status").toInt() == ImageReady; },
                                         "the picture loads"));
        EXPECT_TRUE(picture->isVisible());
    }
}

TEST_F(AlertViewsTest, ACodeOfNoAlertFamilyShowsNoPicture)
{
    // A first digit of 4 or 5, a non-digit first character and "270" each give an empty fileName
    // and a hidden picture.
    for (char const* code : {"4", "5", "45", "x0", "270"}) {
        SCOPED_TRACE(code);
        ASSERT_NE(icon(code, false), nullptr);
        EXPECT_EQ(m_view->property("fileName").toString(), "");
        EXPECT_FALSE(image()->isVisible());
    }
}

TEST_F(AlertViewsTest, InATableTheIconReadsItsCodeFromTheCell)
{
    // As the logbook's alert table uses it: the cell value is the code, no blinking.
    m_view = harness.evaluate(QStringLiteral(
        "Qt.createQmlObject('import QtQuick 2.15; import QtQuick.Controls 1.4;"
        " import \"qrc:/common/qml/AlertsManager\";"
        " TableView { width: 300; height: 200;"
        " model: ListModel { ListElement { typeRole: \"25\" } ListElement { typeRole: \"00\" } }"
        " TableViewColumn { role: \"typeRole\"; width: 50; delegate: AlertIconDelegate {} } }', sdkView)"))
        .value<QObject*>();
    ASSERT_NE(m_view, nullptr);
    QStringList files;
    // Table rows are made after the view itself, so the icons are collected again on each try
    // until both exist.
    EXPECT_TRUE(testsupport::waitFor(
        [&] {
            files.clear();
            QList<QQuickItem*> icons;
            collect(qobject_cast<QQuickItem*>(m_view), QStringLiteral("alertIcon"), icons);
            for (QQuickItem* item : icons)
                files << item->property("source").toUrl().fileName();
            // The file names are sorted, so the check does not depend on the order in which rows
            // are found.
            files.sort();
            return files.size() == 2;
        },
        "both rows show an icon"));
    EXPECT_EQ(files, (QStringList{"alarm_unackn_off.png", "caution_normal.png"}));
}

TEST_F(AlertViewsTest, EveryPictureExistsInEachPalette)
{
    // Codes and phases that together name each of the 26 pictures.
    std::vector<std::pair<QString, bool>> pictures = {{"000", false}, {"050", false}, {"100", false},
                                                      {"200", false}, {"351", false}, {"351", true}};
    // The six fixed entries plus 2 families times 5 states times 2 phases (20 entries) give the 26
    // pictures.
    for (char family : {'1', '2'})
        for (char state = '1'; state <= '5'; ++state)
            for (bool phase : {false, true})
                pictures.emplace_back(QString(family) + QString(state) + "0", phase);
    // Palettes 0, 1 and 2 take their pictures from the day, dusk and night folders in that order.
    char const* const folders[] = {"day", "dusk", "night"};
    for (int palette = 0; palette < 3; ++palette) {
        harness.setPalette(palette);
        for (auto const& [code, phase] : pictures) {
            SCOPED_TRACE(code.toStdString() + folders[palette]);
            ASSERT_NE(icon(code, phase), nullptr);
            QQuickItem* picture = image();
            // The expected URL is built from the delegate's own fileName, so each check confirms
            // the folder for that palette and that the named file loads.
            EXPECT_EQ(picture->property("source").toUrl(),
                      QUrl(QStringLiteral("qrc:/common/images/AlertsList/") + folders[palette] + "/"
                           + m_view->property("fileName").toString()));
            EXPECT_TRUE(testsupport::waitFor([&] { return picture->property("status").toInt() == ImageReady; },
                                             "the picture loads"));
        }
    }
}

TEST_F(AlertViewsTest, TheElapsedTimeCountsSecondsMinutesAndHours)
{
    QQmlComponent component(harness.engine());
    // elapsedText is given a start of 1000000 ms and an end that far plus ms, so each case tests
    // only the difference.
    component.setData("import QtQuick 2.15\n"
                      "import \"qrc:/common/qml/AlertsManager/AlertIcons.js\" as AlertIcons\n"
                      "QtObject { function elapsed(ms) { return AlertIcons.elapsedText(1000000, 1000000 + ms) } }",
                      QUrl());
    std::unique_ptr<QObject> helper(component.create());
    ASSERT_NE(helper, nullptr) << component.errorString().toStdString();
    struct Case {
        double seconds;
        char const* text;
    };
    // Under a minute the text shows two-digit seconds, so 0.999 s rounds down to " + 00". 65 s
    // becomes " + 01:05". 3725 s becomes " + 01:02:05" (1 h, 2 min, 5 s). 100 hours shows all
    // three hour digits. A negative span of -5 s reads " + 00".
    Case const cases[] = {{0, " + 00"},         {0.999, " + 00"},       {7, " + 07"},
                          {10, " + 10"},        {65, " + 01:05"},       {600, " + 10:00"},
                          {3600, " + 01:00:00"}, {3605, " + 01:00:05"}, {3725, " + 01:02:05"},
                          {100 * 3600, " + 100:00:00"}, {-5, " + 00"}};
    for (Case const& c : cases) {
        QVariant text;
        QMetaObject::invokeMethod(helper.get(), "elapsed", Q_RETURN_ARG(QVariant, text),
                                  Q_ARG(QVariant, c.seconds * 1000));
        EXPECT_EQ(text.toString(), c.text) << c.seconds;
    }
}

namespace bam = velmora::bam;
using velmora::ecs::gui::AlertModel;

// Fixture for the alert views over a real AlertModel, fed from m_manager. raise() changes the
// manager and then the model.
class AlertPanelTest : public guitest::HarnessTest {
protected:
    void SetUp() override
    {
        guitest::HarnessTest::SetUp();
        // The manager is installed in the App singleton before the model is made, so the model
        // uses it from the start.
        velmora::ecs::App::GetInstance()->setAlertManager(m_manager);
        m_model = std::make_unique<AlertModel>();
        // The hazard sources return m_check and the current m_objects at the time of each call,
        // since the lambdas read them through this. A test can therefore set m_objects before
        // opening a view.
        m_model->setHazardSources({[this]() -> velmora::ecs::GroundingCheckBase* { return &m_check; },
                                   [this](velmora::ecs::GroundingCheck const&) { return m_objects; },
                                   [] { return std::shared_ptr<ISdkManager>(); },
                                   {[]() -> velmora::ecs::gui::GuiShell* { return nullptr; },
                                    [](QString const&) -> IScene* { return nullptr; }}});
        // The views reach the model by the name AlertModel in the root context.
        harness.engine()->rootContext()->setContextProperty("AlertModel", m_model.get());
    }
    void TearDown() override
    {
        // The order matters. The view goes first and its deferred deletions are flushed. The
        // context property is cleared while the model still exists. Only then is the model
        // destroyed and the manager removed from App.
        delete m_view;
        m_view = nullptr;
        QCoreApplication::processEvents();
        harness.engine()->rootContext()->setContextProperty("AlertModel", nullptr);
        m_model.reset();
        velmora::ecs::App::GetInstance()->setAlertManager({});
        guitest::HarnessTest::TearDown();
    }
    // Views default to 900 by 400. Callers that need another size, or none at all, pass their own
    // map.
    QQuickItem* open(char const* file, QVariantMap const& properties = {{"width", 900}, {"height", 400}})
    {
        m_view = harness.create(QStringLiteral("qrc:/common/qml/AlertsManager/") + file, properties);
        EXPECT_NE(m_view, nullptr) << file;
        return qobject_cast<QQuickItem*>(m_view);
    }
    QList<QQuickItem*> all(char const* name) const
    {
        QList<QQuickItem*> found;
        collect(qobject_cast<QQuickItem*>(m_view), QString::fromLatin1(name), found);
        return found;
    }
    QQuickItem* item(char const* name) const
    {
        QQuickItem* found = testsupport::findItem(qobject_cast<QQuickItem*>(m_view), QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // The visible items of that name in the table's rows, top to bottom.
    QList<QQuickItem*> rows(char const* name, int count) const
    {
        QList<QQuickItem*> found;
        testsupport::waitFor(
            [&] {
                found.clear();
                for (QQuickItem* candidate : all(name))
                    if (candidate->isVisible())
                        found << candidate;
                return found.size() >= count;
            },
            name);
        // Sorting by the scene y of each item's origin puts the rows in screen order, top first.
        std::sort(found.begin(), found.end(), [](QQuickItem* a, QQuickItem* b) {
            return a->mapToScene(QPointF()).y() < b->mapToScene(QPointF()).y();
        });
        return found;
    }
    void raise(std::string const& key, int id, int priority, std::wstring const& text)
    {
        m_manager->raise(key, id, priority, text);
        // The model only takes up the manager's new state when updateAlertsWidgetData is called,
        // so every raise is followed by one.
        m_model->updateAlertsWidgetData();
    }

    std::shared_ptr<sim::SimAlertsManager> m_manager = std::make_shared<sim::SimAlertsManager>();
    std::unique_ptr<AlertModel> m_model;
    // The grounding check is made with nullptr and only serves as the object the first hazard
    // source returns.
    velmora::ecs::GroundingCheck m_check{nullptr};
    // The chart objects that the hazard page lists; empty unless a test fills it.
    std::vector<std::shared_ptr<IChartObject>> m_objects;
    QObject* m_view = nullptr;
};

TEST_F(AlertPanelTest, EveryViewLoadsWithoutAWarning)
{
    // One alarm and one caution are raised first, so every view is built with alerts to show.
    raise("XTDError.3024", 3024, 2, L"XTD Limit error");
    raise("Caution.1", 1, 0, L"Check the chart");
    for (char const* file : {"AlertsWidget.qml", "AlertTableRect.qml", "NavHazardsInfoPage.qml",
                             "AlertMostDangerousSmallView.qml", "AlertMostDangerousView.qml",
                             "AlertMostDangerousSideView.qml"}) {
        SCOPED_TRACE(file);
        ASSERT_NE(open(file), nullptr);
        // The 50 ms wait lets the view's timers and pending bindings run before it is deleted.
        QTest::qWait(50);
        delete m_view;
        m_view = nullptr;
    }
}

TEST_F(AlertPanelTest, TheStripWithoutAlertShowsNoIconNoMessageAndZeroCounts)
{
    ASSERT_NE(open("AlertMostDangerousSmallView.qml", {{"width", 260}, {"height", 54}}), nullptr);
    EXPECT_FALSE(item("alertIcon")->isVisible());
    EXPECT_EQ(item("alertMessage")->property("text").toString(), "");
    QString const counts = item("alertCounts")->property("text").toString();
    // With no alerts, the counts text holds a 0 in each of its three coloured parts.
    EXPECT_TRUE(counts.contains("<font color=\"#FFD500\">0</font>")) << counts.toStdString();
    EXPECT_TRUE(counts.contains("<font color=\"#FFA100\">0</font>")) << counts.toStdString();
    EXPECT_TRUE(counts.contains("<font color=\"#FF4000\">0</font>")) << counts.toStdString();
    EXPECT_FALSE(item("markReadButton")->isVisible());
}

TEST_F(AlertPanelTest, TheStripFollowsTheMostDangerousAlertAndBlinks)
{
    ASSERT_NE(open("AlertMostDangerousSmallView.qml", {{"width", 260}, {"height", 54}}), nullptr);
    raise("Caution.1", 1, 0, L"Check the chart");
    // With only the caution standing, the strip shows it and offers the mark-read button.
    EXPECT_EQ(item("alertMessage")->property("text").toString(), "Check the chart");
    EXPECT_TRUE(item("markReadButton")->isVisible());
    EXPECT_TRUE(item("alertIcon")->property("source").toString().endsWith("/day/caution.png"));
    // A priority-2 alarm now outranks the caution. The strip shows its text literally, tags
    // included, because textFormat is PlainText, and the mark-read button goes away.
    raise("XTDError.3024", 3024, 2, L"<b>XTD</b> Limit error");
    EXPECT_EQ(item("alertMessage")->property("text").toString(), "<b>XTD</b> Limit error");
    EXPECT_EQ(item("alertMessage")->property("textFormat").toInt(), Qt::PlainText);
    EXPECT_FALSE(item("markReadButton")->isVisible());
    QString const counts = item("alertCounts")->property("text").toString();
    // With the priority-0 caution and the priority-2 alarm raised, the #FFD500 and #FF4000 counts
    // each read 1.
    EXPECT_TRUE(counts.contains("#FFD500\">1<") && counts.contains("#FF4000\">1<")) << counts.toStdString();
    QSet<QString> seen;
    // The unacknowledged alarm's icon must show both its on and its off picture within the wait.
    EXPECT_TRUE(testsupport::waitFor(
        [&] {
            seen << QUrl(item("alertIcon")->property("source").toString()).fileName();
            return seen.size() == 2;
        },
        "the alarm's icon blinks"));
    EXPECT_EQ(seen, (QSet<QString>{"alarm_unackn_on.png", "alarm_unackn_off.png"}));
}

TEST_F(AlertPanelTest, TheTableBlinksAnUnacknowledgedAlarmAndShowsACautionAsNormal)
{
    raise("Caution.1", 1, 0, L"Check the chart");
    raise("XTDError.3024", 3024, 2, L"XTD Limit error");
    ASSERT_NE(open("AlertTableRect.qml"), nullptr);
    QList<QQuickItem*> icons = rows("alertIcon", 2);
    ASSERT_EQ(icons.size(), 2);
    // The caution sits in the lower row and does not blink: it shows its normal picture.
    EXPECT_EQ(icons[1]->property("source").toUrl().fileName(), "caution_normal.png");
    QStringList phases;
    QElapsedTimer clock;
    clock.start();
    // Watched for two seconds: the icon changes at the whole and half seconds of the clock, once
    // at each (one more where a change was due as the watch began), and never between them. The
    // time between two changes says nothing: one held up by a busy machine comes late, and the
    // next one at its half second all the same.
    EXPECT_TRUE(testsupport::waitFor(
        [&] {
            QString const file = icons[0]->property("source").toUrl().fileName();
            if (phases.isEmpty() || phases.last() != file)
                phases << file;
            return phases.size() >= 3 && clock.elapsed() >= 2000;
        },
        "the alarm's icon changes twice"));
    // Example: after 2000 ms at most 2000 / 500 + 2 = 6 changes are allowed, one per half second
    // plus slack at each end.
    EXPECT_LE(phases.size() - 1, clock.elapsed() / 500 + 2) << phases.join(' ').toStdString();
    ASSERT_GE(phases.size(), 3);
    EXPECT_EQ(QSet<QString>(phases.begin(), phases.end()),
              (QSet<QString>{"alarm_unackn_on.png", "alarm_unackn_off.png"}));
    // Acknowledged, it stays on the "on" picture of its new state.
    m_model->acknoledge(0);
    m_model->updateAlertsWidgetData();
    icons = rows("alertIcon", 2);
    // The waits of 600 ms and then 500 ms each span at least one half-second boundary, so a
    // picture that still blinked would be caught on the second read.
    QTest::qWait(600);
    EXPECT_EQ(icons[0]->property("source").toUrl().fileName(), "alarm_ackn_on.png");
    QTest::qWait(500);
    EXPECT_EQ(icons[0]->property("source").toUrl().fileName(), "alarm_ackn_on.png");
}

// Watches blinking icons: whenever one of them changes its picture, the others have changed theirs
// by the end of that event, so that the window draws one frame for all of them.
class BlinkWatch : public QObject {
    Q_OBJECT
public:
    // The pictures shown at construction are the baseline that the first change is compared with.
    explicit BlinkWatch(QList<QQuickItem*> icons) : m_icons(std::move(icons)), m_shown(pictures())
    {
        for (QQuickItem* icon : m_icons)
            QQmlProperty(icon, "source").connectNotifySignal(this, SLOT(changed()));
    }
    // Counts every source change of every watched icon.
    int changes = 0;
    QStringList apart; // the pictures shown when only some of the icons had changed

public slots:
    void changed()
    {
        // The check runs from the event queue, after the handler that made this change has
        // returned, so every icon changed by that same event has already switched.
        ++changes;
        QMetaObject::invokeMethod(this, [this] {
            QStringList const now = pictures();
            // When two icons switch in one event, both notifications queue a check. The second
            // check finds nothing new and stops here.
            if (now == m_shown)
                return; // this event's change was seen already
            for (int i = 0; i < now.size(); ++i) {
                // An icon whose picture is unchanged, while another's changed, means the icons
                // switched in different events. The mismatch is recorded once per icon that stayed
                // behind.
                if (now[i] == m_shown[i])
                    apart << now.join(" / ");
            }
            m_shown = now;
        }, Qt::QueuedConnection);
    }

private:
    QStringList pictures() const
    {
        QStringList files;
        for (QQuickItem* icon : m_icons)
            files << QUrl(icon->property("source").toString()).fileName();
        return files;
    }

    QList<QQuickItem*> m_icons;
    QStringList m_shown;
};

TEST_F(AlertPanelTest, TheStripAndTheTableBlinkInStep)
{
    raise("XTDError.3024", 3024, 2, L"XTD Limit error");
    // Two parts of the window made at different moments, as the window makes them.
    ASSERT_NE(open("AlertTableRect.qml"), nullptr);
    QList<QQuickItem*> const rowIcons = rows("alertIcon", 1);
    ASSERT_EQ(rowIcons.size(), 1);
    // The 200 ms gap makes the strip start later than the table, so blinking in step cannot come
    // from both starting at the same moment.
    QTest::qWait(200);
    std::unique_ptr<QObject> const strip(harness.create(
        QStringLiteral("qrc:/common/qml/AlertsManager/AlertMostDangerousSmallView.qml"), {{"width", 260}, {"height", 54}}));
    ASSERT_NE(strip, nullptr);
    QQuickItem* const stripIcon = testsupport::findItem(qobject_cast<QQuickItem*>(strip.get()), "alertIcon");
    ASSERT_NE(stripIcon, nullptr);

    BlinkWatch watch({stripIcon, rowIcons[0]});
    // Six changes are three blinks of each of the two icons.
    EXPECT_TRUE(testsupport::waitFor([&] { return watch.changes >= 6; }, "three blinks of each"));
    // The last queued checks have to run before apart is read.
    QCoreApplication::processEvents();
    EXPECT_TRUE(watch.apart.isEmpty()) << watch.apart.join(", ").toStdString();
}

TEST_F(AlertPanelTest, ARowsAckAcknowledgesThatRowsAlert)
{
    raise("A.1", 1, 1, L"First");
    raise("A.2", 2, 1, L"Second");
    raise("A.3", 3, 1, L"Third");
    ASSERT_NE(open("AlertTableRect.qml"), nullptr);
    QList<QQuickItem*> buttons = rows("ackButton", 3);
    ASSERT_EQ(buttons.size(), 3);
    QList<QQuickItem*> texts = rows("alertText", 3);
    QString const middle = texts[1]->property("text").toString();
    // The middle row's ack button is clicked. Rows are in screen order, so exactly one alert must
    // then be acknowledged, and its text must match the middle row's text.
    QMetaObject::invokeMethod(buttons[1], "clicked");
    int acknowledged = 0;
    for (auto const& alert : m_manager->getAlerts(std::shared_ptr<bam::IAlertFilter>())) {
        if (alert->isAcknowledged()) {
            ++acknowledged;
            EXPECT_EQ(QString::fromStdWString(alert->getText()), middle);
        }
    }
    EXPECT_EQ(acknowledged, 1);
}

// The newest alerts stand in the first rows: a new screen scale gives the column titles another
// height, and the first row stays below them instead of under them.
TEST_F(AlertPanelTest, TheFirstAlertStaysBelowTheTitlesAtANewScreenScale)
{
    // Twenty alerts make more rows than the 250-pixel table shows.
    for (int id = 1; id <= 20; ++id)
        raise("A." + std::to_string(id), id, 1, L"Alert " + std::to_wstring(id));
    ASSERT_NE(open("AlertTableRect.qml", {{"width", 900}, {"height", 250}}), nullptr);
    auto* table = qobject_cast<QQuickItem*>(item("alertTable"));
    ASSERT_NE(table, nullptr);
    QQuickItem* titles = table->property("flickableItem").value<QObject*>()->property("headerItem").value<QQuickItem*>();
    ASSERT_NE(titles, nullptr);
    // Returns the highest top, in table coordinates, of any visible row holding alert text; 1e9
    // stands for no row.
    auto const firstRowTop = [&] {
        QList<QQuickItem*> const texts = rows("alertText", 1);
        double top = 1e9;
        for (QQuickItem* text : texts)
            top = std::min(top, text->parentItem()->mapToItem(table, QPointF()).y());
        return top;
    };
    ASSERT_TRUE(testsupport::waitFor([&] { return titles->height() > 0.0; }, "the titles laid out"));
    QCoreApplication::processEvents();
    // Half a pixel of slack allows for rounding between the titles' height and the row's position.
    EXPECT_GE(firstRowTop(), titles->height() - 0.5);

    for (double const scale : {1.5, 1.0}) {
        SCOPED_TRACE(scale);
        // sf is set on the root. The test's own comment names it the screen scale: 1.5 first, then
        // back to 1.0, with the check repeated after each change.
        harness.root()->setProperty("sf", scale);
        QCoreApplication::processEvents();
        EXPECT_GE(firstRowTop(), titles->height() - 0.5);
    }
}

TEST_F(AlertPanelTest, ACautionRowOffersNoAck)
{
    raise("Caution.1", 1, 0, L"Chart data out of date");
    raise("A.2", 2, 1, L"Warning");
    ASSERT_NE(open("AlertTableRect.qml"), nullptr);
    QList<QQuickItem*> const texts = rows("alertText", 2);
    ASSERT_EQ(texts.size(), 2);
    // all() also returns hidden buttons, so both rows' ack buttons are seen, even the one the
    // caution hides.
    QList<QQuickItem*> buttons = all("ackButton");
    ASSERT_EQ(buttons.size(), 2);
    for (QQuickItem* button : buttons) {
        // The button and the text of one row sit at one height.
        QQuickItem* text = texts[0]->mapToScene(QPointF()).y() == button->parentItem()->mapToScene(QPointF()).y()
                               ? texts[0]
                               : texts[1];
        // Only the caution's row may hide its ack button; the warning's row keeps it visible.
        bool const caution = text->property("text").toString() == "Chart data out of date";
        EXPECT_EQ(button->isVisible(), !caution) << text->property("text").toString().toStdString();
    }
}

TEST_F(AlertPanelTest, ThePanelTitleCountsAsTheStripDoes)
{
    raise("Caution.1", 1, 0, L"Chart data out of date");
    raise("A.2", 2, 1, L"Warning");
    raise("A.3", 3, 2, L"Alarm");
    ASSERT_NE(open("AlertsWidget.qml"), nullptr);
    QString const title = item("alertsTitle")->property("text").toString();
    // One alert of each priority 0, 1 and 2 gives counts of 1, 1 and 1, and no emergency alarm.
    EXPECT_TRUE(title.endsWith("standing: cautions 1, warnings 1, alarms 1, emergency alarms 0")) << title.toStdString();
    // Acknowledged alerts stand until they end: the title follows the strip's counter.
    QMetaObject::invokeMethod(m_model.get(), "acknoledge", Q_ARG(int, 0));
    raise("A.4", 4, 2, L"Second alarm");
    EXPECT_TRUE(item("alertsTitle")->property("text").toString().endsWith("cautions 1, warnings 1, alarms 2, emergency alarms 0"));
}

// Person overboard is an emergency alarm, which the strip's counter leaves out: the title counts it
// under its own name, not among the alarms.
TEST_F(AlertPanelTest, ThePanelTitleNamesEmergencyAlarmsApart)
{
    raise("Caution.1", 1, 0, L"Chart data out of date");
    raise("Caution.2", 2, 0, L"Sensor lost");
    raise("A.3", 3, 1, L"Depth below safety");
    raise("A.4", 4, 1, L"Anchor watch");
    raise("XTD.5", 5, 2, L"XTD Limit error");
    ASSERT_NE(open("AlertsWidget.qml"), nullptr);
    // The priority-3 alert is raised after the panel opened, so the title has to update to count
    // it as an emergency alarm.
    raise("POB.3097", 3097, 3, L"Person overboard");
    QString const title = item("alertsTitle")->property("text").toString();
    EXPECT_TRUE(title.endsWith("standing: cautions 2, warnings 2, alarms 1, emergency alarms 1")) << title.toStdString();
}

TEST_F(AlertPanelTest, AnEmptyHazardPageSaysThereAreNone)
{
    ASSERT_NE(open("NavHazardsInfoPage.qml"), nullptr);
    QQuickItem* none = item("noHazardsText");
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(none->isVisible());
    EXPECT_FALSE(none->property("text").toString().isEmpty());
    // The page is closed and reopened because it reads the hazard list only when it is created.
    delete m_view;
    m_view = nullptr;

    // With one chart object the reopened page has a hazard to list, so the empty-page text hides.
    m_objects = {std::make_shared<sim::SimChartObject>(159, std::map<int, QVariant>{{116, "Skarvane"}, {56004, 1}},
                                                       std::vector<QGeoCoordinate>{QGeoCoordinate(60.1, 4.9)})};
    ASSERT_NE(open("NavHazardsInfoPage.qml"), nullptr);
    EXPECT_FALSE(item("noHazardsText")->isVisible());
}

TEST_F(AlertPanelTest, OnlyANavigationalHazardRowOffersTheHazardPage)
{
    raise("GC.1", 3101, 1, L"Navigational hazard");
    raise("GC.2", 3102, 1, L"Navigational hazard ahead");
    ASSERT_NE(open("AlertsWidget.qml"), nullptr);
    QList<QQuickItem*> texts = rows("alertText", 2);
    QList<QQuickItem*> buttons;
    // Every hazard button, hidden or not, is collected; both rows must have one.
    for (QQuickItem* button : all("hazardButton"))
        buttons << button;
    ASSERT_EQ(buttons.size(), 2);
    int shown = 0;
    for (QQuickItem* button : buttons) {
        if (!button->isVisible())
            continue;
        ++shown;
        // The row's text is taken as the first child of the button's parent item.
        QQuickItem* text = button->parentItem()->childItems().first();
        EXPECT_EQ(text->property("text").toString(), "Navigational hazard");
        // Only the row whose text is exactly "Navigational hazard" offers a visible button.
        // Clicking it turns the widget to page 1, and its back button returns it to page 0.
        QMetaObject::invokeMethod(button, "clicked");
    }
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(m_view->property("pageIndex").toInt(), 1);
    EXPECT_TRUE(item("backButton")->isVisible());
    QMetaObject::invokeMethod(item("backButton"), "clicked");
    EXPECT_EQ(m_view->property("pageIndex").toInt(), 0);
}

TEST_F(AlertPanelTest, TheAlertBoxOffersMuteAndAckForAnAlarmAndCloseForACaution)
{
    // No size is passed, so the box keeps its own size; with no alert it stays hidden.
    ASSERT_NE(open("AlertMostDangerousView.qml", {}), nullptr);
    EXPECT_FALSE(qobject_cast<QQuickItem*>(m_view)->isVisible()) << "no alert, no box";
    raise("Caution.1", 1, 0, L"Check the chart");
    EXPECT_TRUE(qobject_cast<QQuickItem*>(m_view)->isVisible());
    EXPECT_TRUE(item("closeButton")->isVisible());
    EXPECT_FALSE(item("ackButton")->isVisible());
    // Close on a caution marks it read. After the model refreshes, the box has nothing to show and
    // hides.
    QMetaObject::invokeMethod(item("closeButton"), "clicked");
    m_model->updateAlertsWidgetData();
    EXPECT_FALSE(qobject_cast<QQuickItem*>(m_view)->isVisible()) << "a caution marked read leaves the box";

    raise("XTDError.3024", 3024, 2, L"XTD Limit error");
    EXPECT_EQ(item("alertMessage")->property("text").toString(), "XTD Limit error");
    EXPECT_TRUE(item("muteButton")->isVisible());
    EXPECT_FALSE(item("closeButton")->isVisible());
    QQuickItem* ack = item("ackButton");
    ASSERT_TRUE(ack->isVisible() && ack->isEnabled());
    // Ack must reach the manager: the alert with id 3024 ends acknowledged.
    QMetaObject::invokeMethod(ack, "clicked");
    bool acknowledged = false;
    for (auto const& alert : m_manager->getAlerts(std::shared_ptr<bam::IAlertFilter>()))
        acknowledged = acknowledged || (alert->id() == 3024 && alert->isAcknowledged());
    EXPECT_TRUE(acknowledged);
}

TEST_F(AlertPanelTest, TheHazardPageListsHazardsInSectionsOfTheirPriority)
{
    // The two chart objects are given different types and attributes. The page must list "Foul" in
    // the "N/D" section above "Skarvane" in the "Alarm" section.
    m_objects = {std::make_shared<sim::SimChartObject>(159, std::map<int, QVariant>{{116, "Skarvane"}, {56004, 1}},
                                                       std::vector<QGeoCoordinate>{QGeoCoordinate(60.1, 4.9)}),
                 std::make_shared<sim::SimChartObject>(86, std::map<int, QVariant>{{116, "Foul"}, {300, "<i>info</i>"}},
                                                       std::vector<QGeoCoordinate>{QGeoCoordinate(60.2, 4.9)})};
    ASSERT_NE(open("NavHazardsInfoPage.qml"), nullptr);
    QList<QQuickItem*> names = rows("hazardName", 2);
    ASSERT_EQ(names.size(), 2);
    EXPECT_EQ(names[0]->property("text").toString(), "Foul");
    EXPECT_EQ(names[1]->property("text").toString(), "Skarvane");
    QList<QQuickItem*> sections = rows("hazardSection", 2);
    ASSERT_EQ(sections.size(), 2);
    EXPECT_EQ(sections[0]->property("text").toString(), "N/D");
    EXPECT_EQ(sections[1]->property("text").toString(), "Alarm");
    QList<QQuickItem*> infos = rows("hazardInfo", 2);
    // The info text is shown as plain text, so its italic tags appear literally.
    EXPECT_EQ(infos[0]->property("text").toString(), "<i>info</i>");
    EXPECT_EQ(infos[0]->property("textFormat").toInt(), Qt::PlainText);
}

} // namespace

#include "AlertViewsTest.moc"
