// The alert views: the icon delegate's picture for every priority, state and blink phase in the
// three palettes, and the elapsed-time text of the table and the strip.

#include "HarnessTest.h"

#include <QQmlComponent>
#include <QQmlEngine>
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
    for (QQuickItem* child : under->childItems()) {
        if (child->objectName() == name)
            found << child;
        collect(child, name, found);
    }
}

class AlertViewsTest : public guitest::HarnessTest {
protected:
    void TearDown() override
    {
        delete m_view;
        m_view = nullptr;
        QCoreApplication::processEvents();
        guitest::HarnessTest::TearDown();
    }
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
    for (Case const& c : cases) {
        SCOPED_TRACE(std::string(c.code) + (c.offImage ? " on" : " off"));
        ASSERT_NE(icon(c.code, c.offImage), nullptr);
        EXPECT_EQ(m_view->property("fileName").toString(), c.file);
        QQuickItem* picture = image();
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->property("source").toUrl(),
                  QUrl(QStringLiteral("qrc:/common/images/AlertsList/day/") + c.file));
        EXPECT_TRUE(testsupport::waitFor([&] { return picture->property("status").toInt() == ImageReady; },
                                         "the picture loads"));
        EXPECT_TRUE(picture->isVisible());
    }
}

TEST_F(AlertViewsTest, ACodeOfNoAlertFamilyShowsNoPicture)
{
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
    EXPECT_TRUE(testsupport::waitFor(
        [&] {
            files.clear();
            QList<QQuickItem*> icons;
            collect(qobject_cast<QQuickItem*>(m_view), QStringLiteral("alertIcon"), icons);
            for (QQuickItem* item : icons)
                files << item->property("source").toUrl().fileName();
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
    for (char family : {'1', '2'})
        for (char state = '1'; state <= '5'; ++state)
            for (bool phase : {false, true})
                pictures.emplace_back(QString(family) + QString(state) + "0", phase);
    char const* const folders[] = {"day", "dusk", "night"};
    for (int palette = 0; palette < 3; ++palette) {
        harness.setPalette(palette);
        for (auto const& [code, phase] : pictures) {
            SCOPED_TRACE(code.toStdString() + folders[palette]);
            ASSERT_NE(icon(code, phase), nullptr);
            QQuickItem* picture = image();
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

} // namespace
