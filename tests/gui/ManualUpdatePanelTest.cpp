// The manual-update panel over the real facade and the stand-in engine: its pages, the object page
// with the geometry view, the radius in the operator's distance unit, what the operator is told
// when a typed coordinate or a save goes wrong, and user charts carried on removable media.

#include "ManualUpdatePanelFixture.h"
#include "RenameProbe.h"
#include "TextLayout.h"
#include "charts/ManualUpdatesDictionaryModel.h"

#include <QDir>
#include <QFileInfo>
#include <QQmlContext>
#include <QQuickItem>
#include <QSignalSpy>
#include <QThreadPool>

#include <cerrno>

using velmora::ecs::gui::ManualUpdates;
using Ecs = velmora::ecs::settings::EcsSettings;

namespace {

// Adds the helpers the panel tests share to the fixture: an object the engine does not hold, media
// folders under m_root, the panel opened on its user-chart page, and waits for the facade's
// asynchronous answers.
class ManualUpdatePanelTest : public guitest::ManualUpdatePanelFixture {
protected:
    // A stored object the engine does not hold, with one point.
    void editUnknownObject()
    {
        MU::MasterObject object;
        // Id 999 is checked after a refused save to show that the editing object was kept.
        object.id = 999;
        object.code = 159;
        sim::ChartCellData cell;
        cell.name = "VM4VELM1";
        cell.dataSetName = "VM4";
        // The object lies inside its cell, so that a save reaches the engine.
        cell.coverage = QPolygonF(QRectF(QPointF(4.0, 59.0), QPointF(12.0, 61.0)));
        object.cell = std::make_shared<sim::SimChartCell>(cell);
        object.geometry.type = MU::Point;
        // QGeoCoordinate takes latitude then longitude, so longitude 4.8 lies within x 4 to 12 and
        // latitude 60.1 within y 59 to 61 of the cell's rectangle.
        object.geometry.points = {QGeoCoordinate(60.1, 4.8)};
        editor()->setEditingObject(object);
    }
    // With no argument this yields the media folder itself with a trailing slash; its subfolders,
    // such as usb0, are what the export dialog offers.
    QString media(QString const& path = {}) const { return m_root.path() + "/media/" + path; }
    // The panel on its "User chart" page, the dictionary in user-chart mode.
    QQuickItem* openUserChartPanel()
    {
        QQuickItem* panel = open("qrc:/common/qml/ManualUpdates/ManualUpdateRootWidget.qml");
        if (panel) {
            // Index 1 selects the User chart page. A failed invoke is reported, but the panel is
            // still returned.
            EXPECT_TRUE(QMetaObject::invokeMethod(panel, "choose", Q_ARG(QVariant, 1)));
        }
        return panel;
    }
    // What the panel's information line shows once the facade's job has answered.
    QString answered(QQuickItem* panel)
    {
        // The spy records emissions only from this point on; the empty check catches an answer
        // that arrives before wait starts, and wait gives up after ten seconds. The text is then
        // read from the info item, not from the signal.
        QSignalSpy shown(&m_facade, &ManualUpdates::showInfo);
        EXPECT_TRUE(!shown.isEmpty() || shown.wait(10000)) << "the facade's answer";
        return find(panel, "manualUpdatesInfo")->property("text").toString();
    }
    // The export dialog as the share control's USB action opens it.
    QQuickItem* openExportDialog(QQuickItem* panel)
    {
        QQuickItem* share = find(panel, "userChartShareControl");
        // The function behind the USB action is called directly, so the dialog opens without any
        // pointer input.
        EXPECT_TRUE(share && QMetaObject::invokeMethod(share, "usbExportClicked"));
        QQuickItem* dialog = find(panel, "userChartExportDialog");
        EXPECT_TRUE(dialog && dialog->isVisible());
        return dialog;
    }
};

TEST_F(ManualUpdatePanelTest, ThePanelAndItsNewPagesLoadWithoutAWarning)
{
    expectEachLoads({":/common/qml/ManualUpdates/ManualUpdateRootWidget.qml",
                     ":/common/qml/ManualUpdates/ManualUpdates/ManUpdEditPage.qml",
                     ":/common/qml/ManualUpdates/ManualUpdates/ManUpdGeometryEditor.qml",
                     ":/common/qml/ManualUpdates/ManualUpdates/DatasetsTable.qml",
                     ":/common/qml/ManualUpdates/UserChartImport.qml"});
}

TEST_F(ManualUpdatePanelTest, ThePanelOpensOnManualUpdateAndSwitchesWithItsComboBox)
{
    QQuickItem* panel = open("qrc:/common/qml/ManualUpdates/ManualUpdateRootWidget.qml");
    ASSERT_NE(panel, nullptr);
    QQuickItem* loader = find(panel, "manualUpdatePage");
    QQuickItem* title = find(panel, "manualUpdatesTitle");
    ASSERT_TRUE(loader && title);
    // The panel starts on the manual-update page, whose loader shows the datasets table.
    EXPECT_EQ(loader->property("source").toString(), kPanelPages + "DatasetsTable.qml");
    EXPECT_EQ(title->property("text").toString(), "Manual update");

    ASSERT_TRUE(QMetaObject::invokeMethod(panel, "choose", Q_ARG(QVariant, 1)));
    EXPECT_EQ(loader->property("source").toString(), kPanelPages + "ManUpdDictionary.qml");
    EXPECT_EQ(title->property("text").toString(), "User chart");

    // A page asks for the next page and goes back to the one before.
    QObject* page = loader->property("item").value<QObject*>();
    ASSERT_NE(page, nullptr);
    // A non-empty url loads that page. The empty url on the next call returns to the page before
    // it, here the dictionary.
    QMetaObject::invokeMethod(page, "buttonClicked", Q_ARG(QString, kPanelPages + "DatasetsTable.qml"));
    EXPECT_EQ(loader->property("source").toString(), kPanelPages + "DatasetsTable.qml");
    page = loader->property("item").value<QObject*>();
    QMetaObject::invokeMethod(page, "buttonClicked", Q_ARG(QString, ""));
    EXPECT_EQ(loader->property("source").toString(), kPanelPages + "ManUpdDictionary.qml");

    // Index 2 followed by loadEditorFromNavtex must leave both the user-chart page and its title
    // as they were.
    ASSERT_TRUE(QMetaObject::invokeMethod(panel, "choose", Q_ARG(QVariant, 2)));
    ASSERT_TRUE(QMetaObject::invokeMethod(panel, "loadEditorFromNavtex"));
    EXPECT_EQ(loader->property("source").toString(), kPanelPages + "ManUpdDictionary.qml");
    EXPECT_EQ(title->property("text").toString(), "User chart");
}

TEST_F(ManualUpdatePanelTest, TheRadiusFollowsTheDistanceUnitWithoutBeingSentBack)
{
    // With distance unit 0 the radius is shown as given. The later switch to unit 1 multiplies it
    // by 1.852, so 0.5 becomes 0.926.
    ecs()->setSetting(Ecs::UNITS_DISTANCE, 0, false);
    QQuickItem* view = open(kPanelPages + "ManUpdGeometryEditor.qml");
    ASSERT_NE(view, nullptr);
    // Types 1 and 18 are offered and 18 is chosen, which is expected to bring up the radius panel.
    QVariant const types = QVariantList{1, 18};
    QMetaObject::invokeMethod(view, "setAvailableGeometryTypes", Q_ARG(QVariant, types));
    QMetaObject::invokeMethod(view, "setCurrGeometryType", Q_ARG(QVariant, 18));
    // Counts radius values sent back from the view. A change of unit must only redraw the box, so
    // the count stays at zero until the operator edits it.
    QSignalSpy sent(view, SIGNAL(circleRadiusChanged(double)));
    QMetaObject::invokeMethod(view, "setCircleRadius", Q_ARG(QVariant, 0.5));
    QQuickItem* box = find(view, "radiusBox");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(find(view, "radiusPanel")->isVisible());
    EXPECT_DOUBLE_EQ(box->property("value").toDouble(), 0.5);

    ecs()->setSetting(Ecs::UNITS_DISTANCE, 1, false);
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(box->property("value").toDouble(), 0.926);
    EXPECT_EQ(sent.count(), 0);

    // The operator's value goes back in nautical miles.
    box->setProperty("value", 1.852);
    ASSERT_EQ(sent.count(), 1);
    EXPECT_NEAR(sent.at(0).at(0).toDouble(), 1.0, 1e-12);
}

TEST_F(ManualUpdatePanelTest, AnUnreadableCoordinateLeavesThePointAndSaysSo)
{
    editUnknownObject();
    QQuickItem* page = open(kPanelPages + "ManUpdEditPage.qml");
    ASSERT_NE(page, nullptr);
    // Pending events are processed so the rows for the object's point exist before latitude_0 is
    // looked up.
    QCoreApplication::processEvents();
    QQuickItem* latitude = find(page, "latitude_0");
    ASSERT_NE(latitude, nullptr);
    QSignalSpy info(&m_facade, &ManualUpdates::showInfo);
    // An empty latitude cannot be read. The point must stay at 60.1, 4.8, and the facade must emit
    // exactly one showInfo.
    latitude->setProperty("latitude", "");
    QMetaObject::invokeMethod(latitude, "editingFinish");
    ASSERT_EQ(info.count(), 1);
    EXPECT_EQ(info.at(0).at(0).toString(), "The coordinate could not be read");
    EXPECT_EQ(editor()->geometryPoints(), std::vector{QGeoCoordinate(60.1, 4.8)});
}

TEST_F(ManualUpdatePanelTest, ARefusedSaveKeepsThePageOpenAndSaysSo)
{
    // Saving an object the engine does not hold is expected to fail: the error message appears,
    // the page emits no buttonClicked, and the editing object is still id 999.
    editUnknownObject();
    QQuickItem* page = open(kPanelPages + "ManUpdEditPage.qml");
    ASSERT_NE(page, nullptr);
    QSignalSpy info(&m_facade, &ManualUpdates::showInfo);
    // buttonClicked is how the page asks to be left, so zero emissions means it stayed open.
    QSignalSpy left(page, SIGNAL(buttonClicked(QString)));
    QQuickItem* save = find(page, "saveObject");
    ASSERT_NE(save, nullptr);
    EXPECT_TRUE(save->isEnabled());
    ASSERT_TRUE(QMetaObject::invokeMethod(save, "clicked"));
    ASSERT_EQ(info.count(), 1);
    EXPECT_EQ(info.at(0).at(0).toString(), "An error occurred while saving the object");
    EXPECT_EQ(left.count(), 0);
    EXPECT_EQ(editor()->masterObject().id, 999);
}

TEST_F(ManualUpdatePanelTest, ASavedObjectIsConfirmedAndThePageLeft)
{
    MU::MasterObject object;
    object.code = 159;
    object.name = L"Wreck";
    object.themeName = L"Dangers";
    object.geometry.type = MU::Point;
    object.geometry.points = {QGeoCoordinate(60.1, 4.8)};
    // A new user-chart object (no cell chosen).
    editor()->setEditingObject(object);
    QQuickItem* page = open(kPanelPages + "ManUpdEditPage.qml");
    ASSERT_NE(page, nullptr);
    QSignalSpy info(&m_facade, &ManualUpdates::showInfo);
    // One buttonClicked after the confirmation shows that the page was left.
    QSignalSpy left(page, SIGNAL(buttonClicked(QString)));
    ASSERT_TRUE(QMetaObject::invokeMethod(find(page, "saveObject"), "clicked"));
    ASSERT_EQ(info.count(), 1);
    EXPECT_EQ(info.at(0).at(0).toString(), "The object has been saved");
    EXPECT_EQ(left.count(), 1);
}

// Every attribute name of a wreck is shown whole: long ones wrap instead of being cut.
TEST_F(ManualUpdatePanelTest, LongAttributeNamesAreShownWhole)
{
    // Loads the Wreck template of the Dangers theme, whose attribute labels are the ones checked
    // below.
    editor()->loadObjectTemplate("Dangers", "Wreck");
    QQuickItem* page = open(kPanelPages + "ManUpdEditPage.qml");
    ASSERT_NE(page, nullptr);
    QCoreApplication::processEvents();
    int names = 0;
    // Breadth-first walk over every descendant of the page, checking each label named
    // attributeName.
    QList<QQuickItem*> pending{page};
    while (!pending.isEmpty()) {
        QQuickItem* item = pending.takeFirst();
        pending << item->childItems();
        if (item->objectName() != "attributeName")
            continue;
        ++names;
        EXPECT_FALSE(item->property("truncated").toBool()) << item->property("text").toString().toStdString();
        // Half a pixel of slack absorbs rounding between the text layout and the item width.
        EXPECT_LE(item->property("contentWidth").toDouble(), item->width() + 0.5)
            << item->property("text").toString().toStdString();
    }
    // Makes the test fail if no label was found, instead of passing with nothing checked.
    EXPECT_GT(names, 0);
}

// "Show on ENC" on the page's bottom bar reads in every palette.
TEST_F(ManualUpdatePanelTest, ShowOnEncReadsOnTheBarInEveryPalette)
{
    editUnknownObject();
    QQuickItem* page = open(kPanelPages + "ManUpdEditPage.qml");
    ASSERT_NE(page, nullptr);
    QQuickItem* show = find(page, "showOnEnc");
    ASSERT_NE(show, nullptr);
    // Palettes 0 to 2 are tried in turn, and palette 0 is set again afterwards so later tests
    // start from it.
    for (int palette : {0, 1, 2}) {
        harness.setPalette(palette);
        int seen = 0;
        for (testsupport::ShownText const& shown : testsupport::shownTexts(page)) {
            if (!show->isAncestorOf(shown.item))
                continue;
            ++seen;
            SCOPED_TRACE(testing::Message() << "palette " << palette);
            EXPECT_TRUE(testsupport::readable(shown));
        }
        // Exactly one shown text must lie under the control, so a missing or doubled label fails
        // for that palette.
        EXPECT_EQ(seen, 1) << palette;
    }
    harness.setPalette(0);
}

TEST_F(ManualUpdatePanelTest, UserChartsAreCarriedFromTheUserChartPageOnly)
{
    QQuickItem* panel = open("qrc:/common/qml/ManualUpdates/ManualUpdateRootWidget.qml");
    ASSERT_NE(panel, nullptr);
    QQuickItem* import = find(panel, "userChartImportButton");
    QQuickItem* share = find(panel, "userChartShareControl");
    ASSERT_TRUE(import && share);
    // On the manual-update page neither the import button nor the share control is visible.
    EXPECT_FALSE(import->isVisible());
    EXPECT_FALSE(share->isVisible());
    ASSERT_TRUE(QMetaObject::invokeMethod(panel, "choose", Q_ARG(QVariant, 1)));
    EXPECT_TRUE(import->isVisible());
    EXPECT_TRUE(share->isVisible());
    // Only the USB action of the share control.
    EXPECT_FALSE(share->property("chatVisible").toBool());
    EXPECT_FALSE(share->property("commonExportVisible").toBool());
    EXPECT_TRUE(share->property("usbVisible").toBool());
    // Switching the dictionary to manual-update mode hides the import button even on the
    // user-chart page. Setting it back restores user-chart mode before the page switch.
    m_facade.getManualUpdatesObjectEditorModel()->dictionaryModel()->setIsMU(true);
    EXPECT_FALSE(import->isVisible());
    m_facade.getManualUpdatesObjectEditorModel()->dictionaryModel()->setIsMU(false);
    ASSERT_TRUE(QMetaObject::invokeMethod(panel, "choose", Q_ARG(QVariant, 0)));
    EXPECT_FALSE(import->isVisible());
    EXPECT_FALSE(share->isVisible());
}

TEST_F(ManualUpdatePanelTest, AnExportedFileIsFoundAndImportedBackFromTheImportPage)
{
    // The usb0 folder under media is what the export dialog offers as a medium.
    QDir().mkpath(media("usb0"));
    addUserObject(L"BOYSPP");
    QQuickItem* panel = openUserChartPanel();
    ASSERT_NE(panel, nullptr);
    // A fixed clock makes the file name predictable: 5 March 2024 14:07:09 appears as
    // 050324_140709, that is day, month and year, then hours, minutes and seconds.
    m_facade.setClock([] { return QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)); });
    QQuickItem* dialog = openExportDialog(panel);
    ASSERT_NE(dialog, nullptr);
    // The officer reads the medium's name, and after the export the name of the file written.
    EXPECT_TRUE(testsupport::shownWords(dialog).filter(m_root.path()).isEmpty());
    ASSERT_TRUE(QMetaObject::invokeMethod(dialog, "apply"));
    EXPECT_EQ(answered(panel), "Export completed successfully. File: razazaz_objects_050324_140709.db3");
    QString const file = media("usb0/razazaz_objects_050324_140709.db3");
    ASSERT_TRUE(QFileInfo(file).isFile());

    std::vector<MU::MasterObject> marks;
    // Deleting the only user-chart object empties the chart, so the import below has something to
    // restore.
    ASSERT_TRUE(m_engine->manualUpdate().userChartHistory(marks));
    ASSERT_TRUE(m_engine->manualUpdate().deleteUserChartFeature(marks.front()));
    ASSERT_TRUE(userChartNames().empty());

    QQuickItem* loader = find(panel, "manualUpdatePage");
    ASSERT_TRUE(QMetaObject::invokeMethod(find(panel, "userChartImportButton"), "clicked"));
    EXPECT_EQ(loader->property("source").toString(), "qrc:/common/qml/ManualUpdates/UserChartImport.qml");
    EXPECT_EQ(find(panel, "manualUpdatesTitle")->property("text").toString(), "User chart import");
    QQuickItem* page = loader->property("item").value<QQuickItem*>();
    ASSERT_NE(page, nullptr);
    QQuickItem* importButton = find(page, "userChartImportImport");
    QSignalSpy searched(&m_facade, &ManualUpdates::importSearchInProcessChanged);
    ASSERT_TRUE(QMetaObject::invokeMethod(find(page, "userChartImportSearch"), "clicked"));
    // importSearchInProcessChanged fires when the search starts and again when it ends. Each of
    // the two lines waits up to ten seconds for one more emission unless both have already come.
    ASSERT_TRUE(searched.count() == 2 || searched.wait(10000));
    ASSERT_TRUE(searched.count() == 2 || searched.wait(10000));
    // The search found only the file that the export wrote.
    EXPECT_EQ(m_facade.importUserChartPathes(), QStringList{file});
    // Nothing is chosen until the operator clicks a row.
    EXPECT_EQ(page->property("selectedRow").toInt(), -1);
    EXPECT_FALSE(importButton->isEnabled());
    QCoreApplication::processEvents();
    // Rows show paths relative to the media folder, never the test root.
    QStringList const rows = testsupport::shownWords(find(page, "userChartImportList"));
    EXPECT_TRUE(rows.filter(m_root.path()).isEmpty()) << rows.join('|').toStdString();
    EXPECT_TRUE(rows.contains("usb0/razazaz_objects_050324_140709.db3")) << rows.join('|').toStdString();
    click(find(page, "userChartImportRow0"));
    EXPECT_EQ(page->property("selectedRow").toInt(), 0);
    ASSERT_TRUE(importButton->isEnabled());
    ASSERT_TRUE(QMetaObject::invokeMethod(importButton, "clicked"));
    EXPECT_EQ(answered(panel), "Import completed successfully");
    // The import restored the single BOYSPP object.
    EXPECT_EQ(userChartNames(), std::vector<std::wstring>{L"BOYSPP"});

    // "Cancel" goes back to the dictionary.
    ASSERT_TRUE(QMetaObject::invokeMethod(find(page, "userChartImportCancel"), "clicked"));
    EXPECT_EQ(loader->property("source").toString(), kPanelPages + "ManUpdDictionary.qml");
    EXPECT_EQ(find(panel, "manualUpdatesTitle")->property("text").toString(), "User chart");
}

TEST_F(ManualUpdatePanelTest, WhileTheMediaAreSearchedTheImportPageWaits)
{
    // The page is opened on its own, so only the facade's search flag drives its busy indicator
    // and whether the list and bar are enabled.
    QQuickItem* page = open("qrc:/common/qml/ManualUpdates/UserChartImport.qml");
    ASSERT_NE(page, nullptr);
    QQuickItem* busy = find(page, "userChartImportBusy");
    EXPECT_FALSE(busy->property("running").toBool());
    m_facade.setImportSearchInProcess(true);
    EXPECT_TRUE(busy->property("running").toBool());
    EXPECT_FALSE(find(page, "userChartImportList")->isEnabled());
    EXPECT_FALSE(find(page, "userChartImportBar")->isEnabled());
    m_facade.setImportSearchInProcess(false);
    EXPECT_TRUE(find(page, "userChartImportBar")->isEnabled());
}

TEST_F(ManualUpdatePanelTest, TheExportDialogOffersTheMediaThereWhenItOpens)
{
    QQuickItem* panel = openUserChartPanel();
    ASSERT_NE(panel, nullptr);
    QQuickItem* dialog = openExportDialog(panel);
    ASSERT_NE(dialog, nullptr);
    // No medium exists yet, so the dialog's model is empty.
    EXPECT_EQ(dialog->property("title").toString(), "Select a device to export:");
    EXPECT_EQ(dialog->property("applyText").toString(), "Export");
    EXPECT_FALSE(dialog->property("editable").toBool());
    EXPECT_TRUE(dialog->property("model").toStringList().isEmpty());
    ASSERT_TRUE(QMetaObject::invokeMethod(dialog, "cancel"));
    // The dialog fades out in a fifth of a second, once the event loop has done what the panel's
    // making left (its first frame among it): on a loaded machine that took over five seconds.
    ASSERT_TRUE(testsupport::waitFor([dialog] { return !dialog->isVisible(); }, "the dialog closed"));

    // A medium put in while the dialog was closed.
    QDir().mkpath(media("usb0"));
    dialog = openExportDialog(panel);
    // Reopening the dialog reads the media again and now finds usb0.
    EXPECT_EQ(dialog->property("model").toStringList(), QStringList{"usb0"});
}

TEST_F(ManualUpdatePanelTest, AMediumPulledAfterTheDialogOpenedIsNotWrittenTo)
{
    QDir().mkpath(media("usb0"));
    QQuickItem* panel = openUserChartPanel();
    ASSERT_NE(panel, nullptr);
    QQuickItem* dialog = openExportDialog(panel);
    ASSERT_NE(dialog, nullptr);
    // usb0 is the only medium and comes preselected. It is removed after that and before apply.
    ASSERT_EQ(dialog->property("currentText").toString(), "usb0");
    QDir(media("usb0")).removeRecursively();
    ASSERT_TRUE(QMetaObject::invokeMethod(dialog, "apply"));
    EXPECT_EQ(find(panel, "manualUpdatesInfo")->property("text").toString(), "An error occurred while exporting.");
    // The failed export must not create the removed folder again.
    EXPECT_FALSE(QFileInfo::exists(media("usb0")));
}

// A medium with no room left refuses the export's folder: the officer reads that the medium is
// full and which file it did not take, and nothing is left on it.
TEST_F(ManualUpdatePanelTest, AFullMediumIsSaidToBeTheReasonTheUserChartWasNotWritten)
{
    QDir().mkpath(media("usb0"));
    addUserObject(L"BOYSPP");
    QQuickItem* panel = openUserChartPanel();
    ASSERT_NE(panel, nullptr);
    m_facade.setClock([] { return QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)); });
    QQuickItem* dialog = openExportDialog(panel);
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->property("currentText").toString(), "usb0");
    // Creating directories under usb0 now fails with ENOSPC (no space left on device), so the
    // export's folder cannot be made.
    renameprobe::failMkdirsBelow(media("usb0"), ENOSPC);
    ASSERT_TRUE(QMetaObject::invokeMethod(dialog, "apply"));
    EXPECT_EQ(answered(panel), "An error occurred while exporting. The medium is full: "
                               "razazaz_objects_050324_140709.db3 not written");
    // Reset before the emptiness check, so directory creation works again for later tests.
    renameprobe::reset();
    // Hidden entries count too, so no partial file or folder may remain on the medium.
    EXPECT_TRUE(QDir(media("usb0")).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

} // namespace
