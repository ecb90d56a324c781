// The radar settings area: the radar list page, the recordings page and the oscillogram window,
// over a real radar settings model and recordings model.

#include "SettingsPagesFixture.h"

#include <TextLayout.h>

#include "radar/RadarRecordModel.h"
#include "radar/RadarSensorSettingsModel.h"

#include <velmora/event_dispatch/IEventDispatcher.h>

#include <QQmlContext>

using velmora::ecs::gui::RadarRecordModel;
using velmora::ecs::gui::RadarSensorSettingsModel;

namespace {

QString const kPages = "qrc:/common/qml/Settings/DeviceSettingsPage/RadarSettings/";

class RadarSettingsAreaTest : public guitest::SettingsPagesFixture {
protected:
    void SetUp() override
    {
        guitest::SettingsPagesFixture::SetUp();
        installGuiStandIn();
        // The pages look the models up by these context property names, so the names must match
        // the QML exactly.
        QQmlContext* context = harness.engine()->rootContext();
        context->setContextProperty("RadarSensorSettingsModel", &m_radars);
        context->setContextProperty("RadarRecordModel", &m_records);
        // Radars 0 and 1; 1 is current; radar 2 refuses this station's channel.
        m_radars.setSettingsMap({
            {-1, {{"RadarCurrentId", 1}, {"RadarHandlerType_list", QStringList{"Demo", "RTE", "RIB-6"}}}},
            {0, {{"DisplayedName", "X-band"}, {"RadarHandlerType_id", 0}}},
            {1, {{"DisplayedName", "S-band"}, {"RadarHandlerType_id", 1}}},
            {2, {{"DisplayedName", "Far"}, {"RadarHandlerType_id", 2}, {"CHANNEL_REJECTED", true}}},
        });
    }
    // TearDown deletes the page while its models are still published, and only then clears the
    // names.
    void TearDown() override
    {
        delete m_page;
        m_page = nullptr;
        QQmlContext* context = harness.engine()->rootContext();
        context->setContextProperty("RadarSensorSettingsModel", nullptr);
        context->setContextProperty("RadarRecordModel", nullptr);
        guitest::SettingsPagesFixture::TearDown();
    }
    void privileges(bool on) { m_guiStandIn->setProperty("isAdminPrivilegesEnabled", on); }
    // Every row carries controls with the same names, so the search starts at the row delegate
    // named radarRow_<row>; a missing row gives null.
    QObject* inRow(int row, char const* name)
    {
        auto* rowItem = qobject_cast<QQuickItem*>(child(QString("radarRow_%1").arg(row).toLatin1().constData()));
        return rowItem ? testsupport::findItem(rowItem, QString::fromLatin1(name)) : nullptr;
    }
    bool rowEnabled(int row, char const* name) { return inRow(row, name)->property("enabled").toBool(); }
    // A recording file of that size in the recordings folder.
    bool writeRecord(QString const& name, int size)
    {
        // The folder may not exist yet. The function returns true only when the file opened and
        // all size bytes were written; 2048 bytes is what the page later shows as "2.00 KiB".
        QDir().mkpath(m_root.path() + "/RadarRecords");
        QFile record(m_root.path() + "/RadarRecords/" + name);
        return record.open(QIODevice::WriteOnly) && record.write(QByteArray(size, 'r')) == size;
    }

    // In the settings map, key -1 holds the station-wide entries (current radar id, list of type
    // names) and every other key is a radar id; RadarHandlerType_id indexes the type list, so
    // radar 0 shows "Demo".
    RadarSensorSettingsModel m_radars;
    // It watches the same folder that writeRecord writes into; m_root comes from the base fixture,
    // which is initialised before this member.
    RadarRecordModel m_records{m_root.path() + "/RadarRecords", nullptr};
};

TEST_F(RadarSettingsAreaTest, WithoutServicePrivilegesNothingCanBeChanged)
{
    createPage("DeviceSettingsPage/RadarSettings/RadarList.qml");
    for (int row : {0, 1}) {
        EXPECT_FALSE(rowEnabled(row, "radarSwitch")) << row;
        EXPECT_FALSE(rowEnabled(row, "radarDelete")) << row;
        EXPECT_FALSE(rowEnabled(row, "radarEdit")) << row;
    }
    EXPECT_FALSE(enabled("radarAdd"));
    EXPECT_EQ(inRow(0, "radarType")->property("text"), "Demo");
}

// Both radars get handler type 0, which opens the Demo page. A double click on radar 0, which is
// not current, leaves the list loaded. The same gesture on current radar 1 opens its page and
// makes it the radar being edited.
TEST_F(RadarSettingsAreaTest, ADoubleClickOpensOnlyTheCurrentRadarAlsoWithoutPrivileges)
{
    m_radars.setRadarSetting({0, RadarSensorSettingsModel::RadarHandlerType, 0});
    m_radars.setRadarSetting({1, RadarSensorSettingsModel::RadarHandlerType, 0});
    createPage("DeviceSettingsPage/RadarSettings/RadarList.qml");
    // An ASSERT inside a lambda returns only from the lambda, not from the test. The double click
    // lands on the centre of the row's text, mapped to scene coordinates.
    auto doubleClick = [&](int row) {
        auto* item = qobject_cast<QQuickItem*>(inRow(row, "radarText"));
        ASSERT_NE(item, nullptr);
        QTest::mouseDClick(harness.view(), Qt::LeftButton, Qt::NoModifier,
                           item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    };
    doubleClick(0);
    EXPECT_EQ(m_radars.radarSource(), kPages + "RadarList.qml");
    doubleClick(1);
    EXPECT_EQ(m_radars.radarSource(), kPages + "RadarSettingsDemo.qml");
    EXPECT_EQ(m_radars.getEditingRadarIndex(), 1);
}

// Radar 1 is current, so only its edit icon opens a page and only radar 0 can be deleted. Radar 2
// carries CHANNEL_REJECTED, which shows its marker and disables its whole row.
TEST_F(RadarSettingsAreaTest, OnlyTheCurrentRadarIsEditedAndOnlyTheOthersDeleted)
{
    privileges(true);
    createPage("DeviceSettingsPage/RadarSettings/RadarList.qml");
    EXPECT_TRUE(rowEnabled(0, "radarDelete"));
    EXPECT_FALSE(rowEnabled(1, "radarDelete"));
    EXPECT_TRUE(rowEnabled(1, "radarEdit"));
    EXPECT_TRUE(enabled("radarAdd"));

    // Another radar's settings icon says why it opens nothing.
    EXPECT_FALSE(visible("radarListHint"));
    click(inRow(0, "radarEdit"));
    EXPECT_EQ(m_radars.radarSource(), kPages + "RadarList.qml");
    EXPECT_TRUE(visible("radarListHint"));
    EXPECT_EQ(child("radarListHint")->property("text"), "Switch radar \"X-band\" on to open its settings.");

    EXPECT_TRUE(inRow(2, "radarRejected")->property("visible").toBool());
    EXPECT_FALSE(child("radarRow_2")->property("enabled").toBool());
    EXPECT_FALSE(inRow(1, "radarRejected")->property("visible").toBool());
}

// Switching radar 0 on while radar 1 is current opens a dialog, and the current id stays 1 until
// the dialog is answered. The delete dialog's title uses DisplayedName.
TEST_F(RadarSettingsAreaTest, SwitchingOnAnotherRadarAsksFirstAndDeletingNamesTheRadar)
{
    privileges(true);
    createPage("DeviceSettingsPage/RadarSettings/RadarList.qml");
    click(inRow(0, "radarSwitch"));
    EXPECT_TRUE(visible("radarSwitchDialog"));
    EXPECT_EQ(child("radarSwitchDialog")->property("title"), "Current radar \"S-band\" will be turned off. Continue?");
    EXPECT_EQ(m_radars.currentRadarIndex(), 1);

    click(inRow(0, "radarDelete"));
    EXPECT_EQ(child("radarDeleteDialog")->property("title"), "Delete radar X-band ?");
}

// The row icons read on both row colours in every palette, with service privileges.
TEST_F(RadarSettingsAreaTest, TheRowIconsStandOutFromTheRows)
{
    privileges(true);
    createPage("DeviceSettingsPage/RadarSettings/RadarList.qml");
    // The row background and icon colours are read again after each palette change, because both
    // follow the palette.
    for (int palette : {0, 1, 2}) {
        harness.setPalette(palette);
        for (int row : {0, 1}) {
            QColor const background = child(QString("radarRow_%1").arg(row).toLatin1().constData())
                                          ->property("color").value<QColor>();
            for (char const* icon : {"radarDelete", "radarEdit"}) {
                QColor const colour = inRow(row, icon)->property("color").value<QColor>();
                EXPECT_GE(testsupport::contrastRatio(colour, background), testsupport::kMinimumContrast)
                    << icon << " in row " << row << ", palette " << palette;
            }
        }
    }
    // Palette 0 is set back before the test ends.
    harness.setPalette(0);
}

// Entry 0 of radarAdd is its title; the entries after it are RadarHandlerType_list in order.
// textAt is a QML function, so the test calls it through the meta-object system.
TEST_F(RadarSettingsAreaTest, AddRadarListsTheModulesRadarTypesAfterItsTitle)
{
    privileges(true);
    createPage("DeviceSettingsPage/RadarSettings/RadarList.qml");
    QObject* add = child("radarAdd");
    QStringList texts;
    for (int i = 0; i < add->property("count").toInt(); ++i) {
        QString text;
        EXPECT_TRUE(QMetaObject::invokeMethod(add, "textAt", Q_RETURN_ARG(QString, text), Q_ARG(int, i)));
        texts << text;
    }
    EXPECT_EQ(texts, (QStringList{"Add RADAR", "Demo", "RTE", "RIB-6"}));
}

// Clicking the current radar's switch leaves no current radar (-1). With none current, switching
// radar 0 on needs no confirmation.
TEST_F(RadarSettingsAreaTest, SwitchingOffLeavesNoCurrentRadarAndSwitchingOnThenTakesOneAtOnce)
{
    privileges(true);
    createPage("DeviceSettingsPage/RadarSettings/RadarList.qml");
    click(inRow(1, "radarSwitch"));
    EXPECT_EQ(m_radars.currentRadarIndex(), -1);
    click(inRow(0, "radarSwitch"));
    EXPECT_FALSE(visible("radarSwitchDialog"));
    EXPECT_EQ(m_radars.currentRadarIndex(), 0);
}

// Rows are numbered by position, not by id: row 1 holds radar 2, whose type id 2 shows "RIB-6".
TEST_F(RadarSettingsAreaTest, EachRowActsOnItsRadarsIdAlsoAfterADeleteLeftAGap)
{
    // Radar 1 was deleted: the rows show radars 0 and 2, and radar 2 is current.
    m_radars.setSettingsMap({
        {-1, {{"RadarCurrentId", 2}, {"RadarHandlerType_list", QStringList{"Demo", "RTE", "RIB-6"}}}},
        {0, {{"DisplayedName", "X-band"}, {"RadarHandlerType_id", 0}}},
        {2, {{"DisplayedName", "Far"}, {"RadarHandlerType_id", 2}, {"RadarHandlerType", 0}}},
    });
    privileges(true);
    createPage("DeviceSettingsPage/RadarSettings/RadarList.qml");
    EXPECT_EQ(inRow(1, "radarType")->property("text"), "RIB-6");

    click(inRow(1, "radarEdit"));
    EXPECT_EQ(m_radars.getEditingRadarIndex(), 2);
    // Editing is cancelled so that the switch checks start with no page open.
    m_radars.cancelEditing();

    click(inRow(0, "radarSwitch"));
    EXPECT_EQ(child("radarSwitchDialog")->property("title"), "Current radar \"Far\" will be turned off. Continue?");
    // The dialog is closed without confirming, so radar 2 stays current for the next click.
    ASSERT_TRUE(QMetaObject::invokeMethod(child("radarSwitchDialog"), "close"));
    click(inRow(1, "radarSwitch"));
    EXPECT_EQ(m_radars.currentRadarIndex(), -1);
    click(inRow(1, "radarSwitch"));
    EXPECT_EQ(m_radars.currentRadarIndex(), 2);
}

// The area's loader follows m_radars.radarSource(). Opening the recordings turns on the record
// model's refreshWhenRecording flag, and Back turns it off.
TEST_F(RadarSettingsAreaTest, TheRecordingsOpenFromTheListAndBackReturns)
{
    QObject* area = createPage("OrvaneSettingsPages/RadarsSettingsWidget.qml");
    ASSERT_NE(area, nullptr);
    auto loaded = [&] { return child("radarPageLoader")->property("item").value<QObject*>(); };
    ASSERT_NE(loaded(), nullptr);
    EXPECT_EQ(loaded()->objectName(), "radarListPage");

    click("radarRecording");
    EXPECT_EQ(m_radars.radarSource(), kPages + "RecordRadarPage.qml");
    ASSERT_NE(loaded(), nullptr);
    EXPECT_EQ(loaded()->objectName(), "recordRadarPage");
    EXPECT_TRUE(m_records.refreshWhenRecording());

    click("recordsBackButton");
    EXPECT_EQ(m_radars.radarSource(), kPages + "RadarList.qml");
    EXPECT_EQ(loaded()->objectName(), "radarListPage");
    // The flag clears only once the unloaded recordings page is actually destroyed, which the
    // loader leaves to deferred deletion, so pending deletions are processed before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(m_records.refreshWhenRecording());
}

// Trace: the folder starts empty, so Select All is off. After one 2048-byte file and a refresh,
// the row reads "a.db" and "2.00 KiB". Export needs a selection, and it turns off again while a
// recording runs.
TEST_F(RadarSettingsAreaTest, TheRecordingsPageListsTheRecordsAndSelectsByClick)
{
    createPage("DeviceSettingsPage/RadarSettings/RecordRadarPage.qml");
    EXPECT_FALSE(enabled("selectAllButton")) << "nothing to select";
    ASSERT_TRUE(writeRecord("a.db", 2048));
    m_records.refresh();
    EXPECT_TRUE(enabled("selectAllButton"));
    EXPECT_EQ(child("recordName")->property("text"), "File name: a.db");
    EXPECT_EQ(child("recordSize")->property("text"), "Size: 2.00 KiB");
    EXPECT_FALSE(enabled("exportButton"));
    EXPECT_EQ(child("selectAllButton")->property("text"), "Select All");

    click("recordName");
    EXPECT_TRUE(m_records.isSelected());
    EXPECT_TRUE(enabled("exportButton"));
    EXPECT_EQ(child("selectAllButton")->property("text"), "Deselect all");
    EXPECT_EQ(child("recordButton")->property("text"), "Start record");
    // Recording is started on the selected file's full path and stopped at the end, so the model
    // is not left recording.
    m_records.recordingStarted((m_root.path() + "/RadarRecords/a.db").toStdString());
    EXPECT_EQ(child("recordButton")->property("text"), "Stop record");
    EXPECT_FALSE(enabled("exportButton"));
    m_records.recordingStopped();
}

// What the operator sees of a text: its colour laid over what it is drawn on at the text's opacity.
QColor seenColour(testsupport::ShownText const& shown)
{
    // Each channel is blended by opacity. For example, at opacity 0.5 a white text (1.0) over
    // black (0.0) is seen as 0.5 grey, which is the colour the contrast check must use.
    double const opacity = testsupport::effectiveOpacity(shown.item);
    auto mix = [opacity](double text, double under) { return opacity * text + (1 - opacity) * under; };
    return QColor::fromRgbF(mix(shown.colour.redF(), shown.background.redF()),
                            mix(shown.colour.greenF(), shown.background.greenF()),
                            mix(shown.colour.blueF(), shown.background.blueF()));
}

// The record dialog's check box stands on the dialog's dark surface, and the selected recording's
// light text on the dark highlight stays behind the open dialog: both read in every palette.
TEST_F(RadarSettingsAreaTest, TheRecordDialogAndTheSelectedRecordBehindItReadInEveryPalette)
{
    // The file is written before the page is created, so the list holds it as it loads, without a
    // refresh.
    ASSERT_TRUE(writeRecord("a.db", 2048));
    createPage("DeviceSettingsPage/RadarSettings/RecordRadarPage.qml");
    click("recordName");
    ASSERT_TRUE(m_records.isSelected());
    click("recordButton");
    QObject* dialog = child("recordDialog");
    // The dialog fades in; colours are measured only once its opacity has reached 1.0.
    ASSERT_TRUE(testsupport::waitFor([&] { return dialog->property("opacity").toDouble() == 1.0; }, "the open dialog"));

    for (int palette : {0, 1, 2}) {
        harness.setPalette(palette);
        // shownTexts yields each visible text with its colour, item and the colour behind it; each
        // wanted text must be found and have a valid background.
        auto const texts = testsupport::shownTexts(qobject_cast<QQuickItem*>(m_page));
        for (QString const wanted : {"Enable compression", "File name: a.db", "Size: 2.00 KiB"}) {
            SCOPED_TRACE(wanted.toStdString() + " in palette " + std::to_string(palette));
            auto const shown = std::find_if(texts.begin(), texts.end(),
                                            [&](testsupport::ShownText const& text) { return text.text == wanted; });
            ASSERT_NE(shown, texts.end());
            ASSERT_TRUE(shown->background.isValid());
            EXPECT_GE(testsupport::contrastRatio(seenColour(*shown), shown->background), testsupport::kMinimumContrast)
                << seenColour(*shown).name().toStdString() << " on " << shown->background.name().toStdString();
        }
    }
    harness.setPalette(0);
    // The list stays where it is while the dialog is up: a click on a row changes nothing.
    click("recordName");
    EXPECT_TRUE(m_records.isSelected());
}

// The window is created on its own, outside any settings page.
TEST_F(RadarSettingsAreaTest, TheOscillogramWindowLoadsHiddenAndNamesItsChannels)
{
    QObject* window = harness.create("qrc:/common/qml/Radar/RadarOscWindow.qml");
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->property("visible").toBool());
    EXPECT_EQ(window->findChild<QObject*>("oscChannelFullLabel")->property("text"), "Video channel");
    EXPECT_EQ(window->findChild<QObject*>("oscChannelRpuLabel")->property("text"), "RPU");
    EXPECT_EQ(window->findChild<QObject*>("oscOscillographChoice")->property("count"), 2);
    delete window;
}

} // namespace
