// The manual-update views over the real models and the stand-in engine: the object class
// dictionary, the attribute editor components, the periodic-date picker and the slave page.

#include "HarnessTest.h"
#include "QuickItems.h"
#include "SimChartEngine.h"
#include "charts/ManualUpdatesAttributesModel.h"
#include "charts/ManualUpdatesDictionaryModel.h"
#include "charts/ManualUpdatesObjectEditorModel.h"
#include "charts/ManualUpdatesSlavesEditorModel.h"
#include "core/App.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

using velmora::ecs::App;
using velmora::ecs::gui::ManualUpdatesAttributesModel;
using velmora::ecs::gui::ManualUpdatesObjectEditorModel;

namespace {

// Folder URL of the pages under test. open prefixes file names with it, and the dictionary's
// buttonClicked reports pages inside it.
QString const kFolder = QStringLiteral("qrc:/common/qml/ManualUpdates/ManualUpdates/");

// Holds one object editor model, publishes it and its sub-models to the harness's root QML context
// under the names the pages read, and deletes the views a test opened when it ends.
class ManualUpdatesViewsTest : public guitest::HarnessTest {
protected:
    void SetUp() override
    {
        guitest::HarnessTest::SetUp();
        // Queued, so m_loads counts a load only once the event loop has delivered
        // dictionaryLoaded; the waits on m_loads rely on that.
        QObject::connect(m_editor.dictionaryModel(), &velmora::ecs::gui::ManualUpdatesDictionaryModel::dictionaryLoaded,
                         &m_receiver, [this] { ++m_loads; }, Qt::QueuedConnection);
        App::GetInstance()->setSdkManager(m_engine);
        // Adds a theme with no classes to whatever dictionary the engine builds, so a page with no
        // class buttons can be checked.
        m_engine->manualUpdate().setDictionaryHook([](IManualUpdateManager::Dictionary& dictionary) {
            dictionary[L"Empty theme"] = {};
            return true;
        });
        QQmlContext* context = harness.engine()->rootContext();
        context->setContextProperty("ManualUpdatesObjectEditorModel", &m_editor);
        context->setContextProperty("ManualUpdatesObjectAttributesModel", m_editor.objectAttributesModel());
        context->setContextProperty("ManualUpdatesDictionaryModel", m_editor.dictionaryModel());
        context->setContextProperty("ManualUpdatesSlavesEditorModel", m_editor.slavesEditorModel());
        context->setContextProperty("ManualUpdatesSlaveAttributesModel",
                                    m_editor.slavesEditorModel()->getSlaveAttributesModel());
    }
    void TearDown() override
    {
        for (QObject* view : m_views)
            delete view;
        QCoreApplication::processEvents();
        App::GetInstance()->setSdkManager({});
        guitest::HarnessTest::TearDown();
    }
    // The size is set after creation, so every page lays out at 900 by 500. A view that is not a
    // QQuickItem is still kept for deletion but returned as null.
    QQuickItem* open(QString const& file, QVariantMap const& properties = {})
    {
        QObject* view = harness.create(kFolder + file, properties);
        EXPECT_NE(view, nullptr) << file.toStdString();
        m_views.push_back(view);
        auto* item = qobject_cast<QQuickItem*>(view);
        if (item)
            item->setSize(QSizeF(900, 500));
        return item;
    }
    QQuickItem* find(QQuickItem* under, QString const& name)
    {
        QQuickItem* item = testsupport::findItem(under, name);
        EXPECT_NE(item, nullptr) << name.toStdString();
        return item;
    }
    // Counts visible items whose object name starts with prefix anywhere below under, not counting
    // under itself. The recursion also searches below children that do not match.
    static int countNamed(QQuickItem* under, QString const& prefix)
    {
        int count = 0;
        for (QQuickItem* child : under->childItems())
            count += (child->objectName().startsWith(prefix) && child->isVisible() ? 1 : 0) + countNamed(child, prefix);
        return count;
    }
    // ASSERT inside returns only from press. Invoking clicked skips pointer handling, unlike
    // clickItem below.
    static void press(QQuickItem* button) { ASSERT_TRUE(button && QMetaObject::invokeMethod(button, "clicked")); }
    // A left click in the middle of the item, as the pointer gives it.
    void clickItem(QQuickItem* item)
    {
        ASSERT_NE(item, nullptr);
        // Scene coordinates of the item's centre, rounded to whole pixels for QTest.
        QPointF const centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(harness.view(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }

    std::shared_ptr<sim::SimSdkManager> m_engine = std::make_shared<sim::SimSdkManager>();
    ManualUpdatesObjectEditorModel m_editor;
    std::vector<QObject*> m_views;
    QObject m_receiver;
    int m_loads = 0;   // the dictionary's loads, as the views receive them
};

TEST_F(ManualUpdatesViewsTest, EveryPageAndComponentLoadsWithoutAWarning)
{
    QStringList files;
    for (char const* name : {"ManUpdDictionary.qml", "ManUpdCbEdit.qml", "ManUpdTextEdit.qml", "ManUpdNumberEdit.qml",
                             "ManUpdDateEdit.qml", "ManUpdPerDateEdit.qml", "PeriodicDatePicker.qml",
                             "ManUpdSlavesPage.qml", "ManUpdAttributeTable.qml", "ManUpdCalendar.qml",
                             "ManUpdRemoveButton.qml"})
        files << QStringLiteral(":/common/qml/ManualUpdates/ManualUpdates/") + name;
    expectEachLoads(files);
}

TEST_F(ManualUpdatesViewsTest, TheDictionaryShowsOnePagePerThemeAndOneButtonPerClass)
{
    QQuickItem* page = open("ManUpdDictionary.qml");
    // The page starts one dictionary load when it opens, and the test waits for that delivery.
    ASSERT_TRUE(testsupport::waitFor([this] { return m_loads == 1; }, "the page's dictionary"));
    // One theme_ item per dictionary entry, including the added Empty theme.
    EXPECT_EQ(countNamed(page, "theme_"), m_editor.dictionaryModel()->getDictionary().size());
    QQuickItem* empty = find(page, "theme_Empty theme");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(countNamed(empty, "class_"), 0);
    QQuickItem* aids = find(page, "theme_Aids to navigation");
    ASSERT_NE(aids, nullptr);
    EXPECT_EQ(countNamed(aids, "class_"), m_editor.dictionaryModel()->getDictionary().value("Aids to navigation").toStringList().size());
    // All buttons of a page are as wide as its widest.
    QQuickItem* light = find(aids, "class_Light");
    QQuickItem* beacon = find(aids, "class_Beacon, lateral");
    ASSERT_TRUE(light && beacon);
    // The widths are equal and cover the Beacon button's own implicit width, so each button takes
    // at least the widest natural width.
    EXPECT_EQ(light->width(), beacon->width());
    EXPECT_GE(light->width(), beacon->implicitWidth());
    // Hidden after the first load. It is expected to show after the manual-update dictionary is
    // loaded below.
    EXPECT_FALSE(find(page, "dictionaryBack")->isVisible());

    // A class opens the object editor with its template.
    QSignalSpy opened(page, SIGNAL(buttonClicked(QString)));
    press(light);
    ASSERT_EQ(opened.count(), 1);
    EXPECT_EQ(opened[0][0].toString(), kFolder + "ManUpdEditPage.qml");
    // Pressing Light loads its template into the editor: geometry type 1 and a non-empty attribute
    // list.
    EXPECT_EQ(m_editor.getCurrGeometryType(), 1);
    EXPECT_TRUE(m_editor.objectAttributesModel()->rowCount() > 0);

    // Loading with true brings the manual-update dictionary, which m_loads counts as the second
    // delivery.
    m_editor.dictionaryModel()->asyncLoadDictionary(true);
    ASSERT_TRUE(testsupport::waitFor([this] { return m_loads == 2; }, "the manual-update dictionary"));
    // Deferred deletes are flushed so that theme pages from the first load that are still waiting
    // to be deleted cannot be found by the lookup below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(testsupport::findItem(page, "theme_Razazazs Objects"), nullptr);
    EXPECT_TRUE(find(page, "dictionaryBack")->isVisible());
}

TEST_F(ManualUpdatesViewsTest, TheComboBoxEditorOffersDeleteFirstForAList)
{
    // Code 1 is white and 3 is red; 9 matches neither.
    QVariantMap const listed{{"white", 1}, {"red", 3}};
    struct Case {
        bool isListed;
        QVariantList data;
        QStringList shown;
    } const cases[] = {
        {true, {3, 9}, {"red", "Delete"}},   // an unknown code shows the first entry
        {false, {9}, {""}},                  // ... which for a single value is the blank
        {false, {QVariant()}, {""}},         // unset: blank, not the first listed value
        {false, {1}, {"white"}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.isListed);
        QQuickItem* editor = open("ManUpdCbEdit.qml", {{"isListed", c.isListed}, {"availableData", listed}, {"currData", c.data}});
        ASSERT_NE(editor, nullptr);
        QVariantList const choices = editor->property("choices").toList();
        // Three choices for two listed values: a leading entry plus one per value. The leading
        // entry reads Delete for a list and is blank for a single value.
        ASSERT_EQ(choices.size(), 3);
        EXPECT_EQ(choices[0].toMap().value("text").toString(), c.isListed ? "Delete" : "");
        QStringList shown;
        // The listedValue combo boxes are siblings, so their parent's children give each value's
        // shown text in order.
        for (QQuickItem* child : find(editor, "listedValue")->parentItem()->childItems())
            if (child->objectName() == "listedValue")
                shown << child->property("currentText").toString();
        EXPECT_EQ(shown, c.shown);
        // Only a list offers addValue.
        EXPECT_EQ(find(editor, "addValue")->isVisible(), c.isListed);
    }
}

TEST_F(ManualUpdatesViewsTest, NumberAndDateEditorsShowTheirValues)
{
    QQuickItem* number = open("ManUpdNumberEdit.qml", {{"currData", QVariantList{12.5}}});
    QQuickItem* spin = find(number, "numberValue");
    ASSERT_NE(spin, nullptr);
    // The spin box spans 0 to 100000000 with one decimal.
    EXPECT_EQ(spin->property("from").toDouble(), 0.0);
    EXPECT_EQ(spin->property("to").toDouble(), 100000000.0);
    EXPECT_EQ(spin->property("decimals").toInt(), 1);
    EXPECT_EQ(spin->property("value").toDouble(), 12.5);
    EXPECT_EQ(spin->property("displayValue").toString(), "12.5");
    // An unset number shows blank, not 0.0.
    QQuickItem* unset = find(open("ManUpdNumberEdit.qml", {{"currData", QVariantList{QVariant()}}}), "numberValue");
    ASSERT_NE(unset, nullptr);
    EXPECT_EQ(unset->property("displayValue").toString(), "");

    // A date in the officer's date format, whichever he chose.
    for (auto const& [format, fifteenth] : {std::pair{0, "15.03.2026"}, std::pair{1, "2026.03.15"}, std::pair{2, "03.15.2026"}}) {
        harness.common().setDateFormat(format);
        // A complete YYYYMMDD value, one with seven digits, and an unset one: only the first is
        // shown, and the other two are blank.
        QQuickItem* date = open("ManUpdDateEdit.qml", {{"currData", QVariantList{"20260315", "2026031", QVariant()}}});
        QStringList shown;
        for (QQuickItem* child : find(date, "dateValue")->parentItem()->childItems())
            if (child->objectName() == "dateValue")
                shown << child->property("text").toString();
        EXPECT_EQ(shown, (QStringList{fifteenth, "", ""})) << format;
        EXPECT_EQ(find(date, "dateChoose")->property("text").toString(), "Change date");
    }
}

// A periodic date reads in the officer's date format as far as it goes: the day of a yearly date
// without the year, a yearly month as stored.
TEST_F(ManualUpdatesViewsTest, APeriodicDateReadsInTheOfficersDateFormat)
{
    struct Case {
        int format;
        char const* full;
        char const* yearly;
    };
    // The yearly value --0229 keeps its leap day without a year, and the monthly --03 is shown as
    // stored in every format.
    for (Case const c : {Case{0, "15.03.2026", "29.02"}, Case{1, "2026.03.15", "02.29"}, Case{2, "03.15.2026", "02.29"}}) {
        SCOPED_TRACE(c.format);
        harness.common().setDateFormat(c.format);
        QQuickItem* date = open("ManUpdPerDateEdit.qml", {{"currData", QVariantList{"20260315", "--0229", "--03"}}});
        QStringList shown;
        for (QQuickItem* child : find(date, "periodicDateValue")->parentItem()->childItems())
            if (child->objectName() == "periodicDateValue")
                shown << child->property("text").toString();
        EXPECT_EQ(shown, (QStringList{c.full, c.yearly, "--03"}));
    }
}

TEST_F(ManualUpdatesViewsTest, ThePeriodicDatePickerOpensAtTheStoredDateOrToday)
{
    QQuickItem* picker = open("PeriodicDatePicker.qml");
    ASSERT_NE(picker, nullptr);
    // Cases without a stored date expect today's date, which is read once before the loop.
    QDate const today = QDate::currentDate();
    struct Case {
        QVariantList values;
        int mode;
        int year;
        int month;
        int day;
    } const cases[] = {{{}, 0, today.year(), today.month(), today.day()},
                       {{QVariant()}, 0, today.year(), today.month(), today.day()},
                       {{"20240229"}, 0, 2024, 2, 29},
                       {{"--1231"}, 1, today.year(), 12, 31},
                       {{"--07"}, 2, today.year(), 7, 1}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.values.value(0).toString().toStdString());
        // Hidden first, so each openFor call must make the picker visible again.
        picker->setProperty("visible", false);
        QMetaObject::invokeMethod(picker, "openFor", Q_ARG(QVariant, QVariant(c.values)));
        EXPECT_TRUE(picker->isVisible());
        EXPECT_EQ(picker->property("mode").toInt(), c.mode);
        EXPECT_EQ(picker->property("year").toInt(), c.year);
        EXPECT_EQ(picker->property("month").toInt(), c.month);
        EXPECT_EQ(picker->property("day").toInt(), c.day);
        EXPECT_EQ(find(picker, "periodicYear")->property("displayValue").toString(), QString::number(c.year));
        EXPECT_EQ(find(picker, "periodicMonth")->property("displayValue").toString(), QString::number(c.month));
        EXPECT_EQ(find(picker, "periodicDay")->property("displayValue").toString(), QString::number(c.day));
    }
}

// A date attribute without a date yet (as a new object's are) still shows a control that asks for
// the calendar; a read-only one offers none that works.
TEST_F(ManualUpdatesViewsTest, ADateAttributeWithoutADateOffersTheCalendar)
{
    struct Case {
        char const* editor;
        char const* button;
    };
    for (auto const& [editor, button] : {Case{"ManUpdDateEdit.qml", "dateChoose"}, Case{"ManUpdPerDateEdit.qml", "periodicDateChoose"}}) {
        for (bool const editable : {true, false}) {
            SCOPED_TRACE(std::string(editor) + (editable ? " editable" : " read-only"));
            // An empty value list is how a new object's date attribute arrives.
            QQuickItem* date = open(editor, {{"currData", QVariantList{}}, {"isEditable", editable}});
            ASSERT_NE(date, nullptr);
            QQuickItem* choose = find(date, button);
            ASSERT_NE(choose, nullptr);
            EXPECT_TRUE(choose->isVisible());
            // At least 100 wide, with its right edge inside the editor.
            EXPECT_GE(choose->width(), 100.0);
            EXPECT_LE(choose->mapToItem(date, {choose->width(), 0}).x(), date->width());
            EXPECT_EQ(choose->property("text").toString(), "Choose date");
            EXPECT_EQ(choose->isEnabled(), editable);
            // The editor's own clicked signal is its request for the calendar. In the read-only
            // case nothing is invoked and the count must stay zero.
            QSignalSpy asked(date, SIGNAL(clicked()));
            if (editable)
                QMetaObject::invokeMethod(choose, "clicked");
            EXPECT_EQ(asked.count(), editable ? 1 : 0);
        }
    }
}

TEST_F(ManualUpdatesViewsTest, ThePeriodicDatePickerBuildsItsMasks)
{
    QQuickItem* picker = open("PeriodicDatePicker.qml");
    ASSERT_NE(picker, nullptr);
    // Years offered run from 1970 to 2050.
    EXPECT_EQ(find(picker, "periodicYear")->property("from").toInt(), 1970);
    EXPECT_EQ(find(picker, "periodicYear")->property("to").toInt(), 2050);
    struct Case {
        int mode;
        int year;
        int month;
        int day;
        char const* mask;
    } const cases[] = {{1, 1970, 3, 15, "--0315"}, {2, 1970, 3, 15, "--03"}, {0, 2026, 3, 15, "20260315"}};
    for (Case const& c : cases) {
        picker->setProperty("mode", c.mode);
        picker->setProperty("year", c.year);
        picker->setProperty("month", c.month);
        picker->setProperty("day", c.day);
        EXPECT_EQ(find(picker, "periodicDay")->property("displayValue").toString(), QString::number(c.day));
        EXPECT_EQ(call(picker, "mask").toString(), QString(c.mask));
    }
    // The day limit follows the month and the year, also while the year is not offered.
    picker->setProperty("mode", 0);
    picker->setProperty("year", 2024);
    picker->setProperty("month", 2);
    // Setting February is expected to reset the day from 15 to 1, with a limit of 29 for the leap
    // year 2024.
    EXPECT_EQ(picker->property("day").toInt(), 1);
    EXPECT_EQ(find(picker, "periodicDay")->property("displayValue").toString(), "1");
    EXPECT_EQ(find(picker, "periodicDay")->property("to").toInt(), 29);
    // In yearly mode the year field is disabled but still sets the limit: 29 for 2024, then 28 for
    // 2023.
    picker->setProperty("mode", 1);
    EXPECT_FALSE(find(picker, "periodicYear")->isEnabled());
    EXPECT_EQ(find(picker, "periodicDay")->property("to").toInt(), 29);
    picker->setProperty("year", 2023);
    EXPECT_EQ(find(picker, "periodicDay")->property("to").toInt(), 28);
    picker->setProperty("mode", 2);
    // Monthly mode disables the day.
    EXPECT_FALSE(find(picker, "periodicDay")->isEnabled());
}

// The slaves a buoy takes are all in view in the selection dialog; a wreck takes none, and the page
// says so instead of offering an empty list.
TEST_F(ManualUpdatesViewsTest, TheSlaveChoiceShowsEveryOfferedSlaveAndSaysWhenThereIsNone)
{
    struct Case {
        wchar_t const* theme;
        wchar_t const* objectClass;
        QStringList offered;
    } const cases[] = {{L"Aids to navigation", L"Buoy, lateral", {"Top mark", "Light", "Radar reflector"}},
                       {L"Dangers", L"Wreck", {}}};
    for (Case const& c : cases) {
        SCOPED_TRACE(QString::fromWCharArray(c.objectClass).toStdString());
        MU::MasterTemplateObject master;
        ASSERT_TRUE(m_engine->manualUpdate().getTemplate(c.theme, c.objectClass, master));
        // Ordinary and additional slave templates are joined, so the dialog offers both kinds.
        std::vector<MU::SlaveTemplateObject> templates = master.slaveTemplates;
        templates.insert(templates.end(), master.additionalSlaveTemplates.begin(), master.additionalSlaveTemplates.end());
        m_editor.slavesEditorModel()->setSlavesInfo(templates, {});
        QQuickItem* page = open("ManUpdSlavesPage.qml");
        ASSERT_NE(page, nullptr);
        QQuickItem* dialog = find(page, "slaveDialog");
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->property("listModel").toStringList(), c.offered);
        QQuickItem* none = find(page, "noSlaves");
        ASSERT_NE(none, nullptr);
        // The noSlaves text and a disabled addSlave take the place of an empty dialog list.
        EXPECT_EQ(none->isVisible(), c.offered.isEmpty());
        EXPECT_EQ(find(page, "addSlave")->isEnabled(), !c.offered.isEmpty());
        if (c.offered.isEmpty())
            continue;
        QMetaObject::invokeMethod(dialog, "open");
        QQuickItem* list = nullptr;
        // The dialog's list view is found by class name; if several match, the last one is kept.
        for (QQuickItem* child : dialog->findChildren<QQuickItem*>())
            if (QString(child->metaObject()->className()).startsWith("QQuickListView"))
                list = child;
        ASSERT_NE(list, nullptr);
        QCoreApplication::processEvents();
        // Content no taller than the list means every slave is reachable without scrolling.
        EXPECT_LE(list->property("contentHeight").toReal(), list->height()) << "every slave in view";
        EXPECT_LE(dialog->height(), page->height());
        QMetaObject::invokeMethod(dialog, "cancel");
        // Hidden before the next case opens a page of its own.
        page->setVisible(false);
    }
}

TEST_F(ManualUpdatesViewsTest, TheSlavePageSavesIntoTheObjectOrDropsItsChanges)
{
    MU::MasterTemplateObject beacon;
    ASSERT_TRUE(m_engine->manualUpdate().getTemplate(L"Aids to navigation", L"Beacon, lateral", beacon));
    std::vector<MU::SlaveTemplateObject> templates = beacon.slaveTemplates;
    templates.insert(templates.end(), beacon.additionalSlaveTemplates.begin(), beacon.additionalSlaveTemplates.end());
    auto* slaves = m_editor.slavesEditorModel();

    slaves->setSlavesInfo(templates, {});
    QQuickItem* page = open("ManUpdSlavesPage.qml");
    ASSERT_NE(page, nullptr);
    // Showing the slave page marks the editor's widget active. Hiding it further down clears that
    // flag again.
    EXPECT_TRUE(m_editor.widgetActive());
    QQuickItem* dialog = find(page, "slaveDialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->property("listModel").toStringList(), (QStringList{"Top mark", "Light", "Radar reflector"}));
    // Index 1 is Light in the offered list.
    dialog->setProperty("selectedItems", QVariantList{1});
    ASSERT_TRUE(QMetaObject::invokeMethod(dialog, "apply"));
    EXPECT_EQ(page->property("createdSlaves").toStringList(), QStringList{"Light"});
    // Applying the choice empties the dialog's selection.
    EXPECT_TRUE(dialog->property("selectedItems").toList().isEmpty());
    QSignalSpy closed(page, SIGNAL(buttonClicked(QString)));
    press(find(page, "backFromSlaves"));
    EXPECT_EQ(closed.count(), 1);
    // Back leaves the page without saving, so the object gets no slave.
    EXPECT_TRUE(m_editor.masterObject().slaves.empty());

    slaves->setSlavesInfo(templates, {});
    // Two slaves are created directly in the model, bypassing the dialog.
    slaves->createSlaves({"Light", "Top mark"});
    QCoreApplication::processEvents();
    clickItem(find(page, "slaveRow0"));
    ManualUpdatesAttributesModel* attributes = slaves->getSlaveAttributesModel();
    EXPECT_GT(attributes->rowCount(), 0);
    QCoreApplication::processEvents();
    EXPECT_GT(countNamed(find(page, "slaveAttributes"), "attributeName"), 0);
    // The Height value of row 0 is set to 5.0 before saving.
    attributes->setNewValue("Height", 0, 5.0);
    press(find(page, "saveSlaves"));
    EXPECT_EQ(closed.count(), 2);
    // Saving copies both slaves into the master object in creation order, with Light first.
    ASSERT_EQ(m_editor.masterObject().slaves.size(), 2u);
    EXPECT_EQ(m_editor.masterObject().slaves[0].name, L"Light");

    page->setVisible(false);
    EXPECT_FALSE(m_editor.widgetActive());
    // Hiding the page also clears the list of available slaves.
    EXPECT_TRUE(slaves->listAvailableSlaves().isEmpty());

    // Shown again with new slaves: the first click on the first row shows its attributes, though
    // that row was the one chosen before the page went.
    page->setVisible(true);
    slaves->setSlavesInfo(templates, {});
    slaves->createSlaves({"Light"});
    QCoreApplication::processEvents();
    clickItem(find(page, "slaveRow0"));
    EXPECT_GT(attributes->rowCount(), 0);
    QCoreApplication::processEvents();
    EXPECT_GT(countNamed(find(page, "slaveAttributes"), "attributeName"), 0);
}

} // namespace
