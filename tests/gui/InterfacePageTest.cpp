// The interface page: language list and its dialog, the setting-bound check boxes, palette,
// panel widths kept within bounds, brightness, and the volume through the system information model.

#include "SettingsPagesFixture.h"

#include <TextLayout.h>

#include <QColor>
#include <QQuickItem>

namespace {

using Ecs = velmora::ecs::settings::EcsSettings;

// Registers small QML objects under the context names Gui and SystemInfoModel before any page is
// created, so the page binds to them.
class InterfacePageTest : public guitest::SettingsPagesFixture {
protected:
    void SetUp() override
    {
        SettingsPagesFixture::SetUp();
        // The GUI shell and the system information model as the page sees them.
        m_shell = stand_in(R"(QtObject {
            property real factor: 0.8
            function getApplicationType() { return 1 }
            function getDefaultLanguages() { return ["en-EN", "de-DE", "ru-RU"] }
            function screenFactor() { return factor }
            function setScreenFactor(value) { factor = value }
        })");
        // level is a var so a test can make it undefined, a level that could not be read; sets
        // counts every setVolumeLevel call, including refused ones.
        m_systemInfo = stand_in(R"(QtObject {
            property var level: 40
            property int sets: 0
            // A set the volume command refuses leaves the level as it was.
            property bool setsFail: false
            signal volumeLevelChanged()
            function getVolumeLevel() { return level }
            function setVolumeLevel(value) { if (!setsFail) level = value; sets += 1 }
        })");
        harness.engine()->rootContext()->setContextProperty("Gui", m_shell);
        harness.engine()->rootContext()->setContextProperty("SystemInfoModel", m_systemInfo);
    }
    void TearDown() override
    {
        // The page is deleted while Gui and SystemInfoModel are still set, and only then are both
        // cleared, before the base fixture tears down.
        delete m_page;
        m_page = nullptr;
        harness.engine()->rootContext()->setContextProperty("SystemInfoModel", nullptr);
        harness.engine()->rootContext()->setContextProperty("Gui", nullptr);
        SettingsPagesFixture::TearDown();
    }
    void open() { createPage(QStringLiteral("OrvaneSettingsPages/Interface.qml")); }
    // Setting currentIndex and then invoking activated with the same index mirrors a user's
    // choice, which both moves the index and emits the signal.
    void pick(char const* box, int entry)
    {
        child(box)->setProperty("currentIndex", entry);
        QMetaObject::invokeMethod(child(box), "activated", Q_ARG(int, entry));
    }
    // Calls the spin box's commitText as if the text had been typed and confirmed; its return
    // value is discarded.
    void commit(char const* spinBox, QString const& text)
    {
        QVariant unused;
        QMetaObject::invokeMethod(child(spinBox), "commitText", Q_RETURN_ARG(QVariant, unused), Q_ARG(QVariant, text));
    }

    QObject* m_shell = nullptr;
    QObject* m_systemInfo = nullptr;
};

TEST_F(InterfacePageTest, OffersTheKnownLanguagesAndAnnouncesTheChange)
{
    ecs()->setSetting(Ecs::SYSTEM_LANGUAGE, "ru-RU", true);
    open();
    QObject* box = child("comboBoxLanguage");
    // Of the three codes the shell names, only two are offered; de-DE has no entry, which the
    // unknown-language test below also shows.
    EXPECT_EQ(box->property("count").toInt(), 2);
    EXPECT_EQ(box->property("displayText").toString(), "Russian");
    // Choosing entry 0 writes en-EN to the setting at once and shows the dialog saying the change
    // takes effect after reboot.
    pick("comboBoxLanguage", 0);
    EXPECT_EQ(ecs()->getSetting(Ecs::SYSTEM_LANGUAGE).toString(), "en-EN");
    EXPECT_TRUE(visible("languageDialog"));
    EXPECT_EQ(child("languageDialog")->property("title").toString(), "The language will be changed after reboot");
}

TEST_F(InterfacePageTest, AHostThatNamesNoLanguagesShowsTheCurrentOne)
{
    // A shell that returns an empty list leaves the box with only the current language.
    QObject* shell = stand_in(R"(QtObject {
        function getApplicationType() { return 1 }
        function getDefaultLanguages() { return [] }
        function screenFactor() { return 0.8 }
        function setScreenFactor(value) {}
    })");
    harness.engine()->rootContext()->setContextProperty("Gui", shell);
    ecs()->setSetting(Ecs::SYSTEM_LANGUAGE, "en-EN", true);
    open();
    EXPECT_EQ(child("comboBoxLanguage")->property("count").toInt(), 1);
    EXPECT_EQ(child("comboBoxLanguage")->property("displayText").toString(), "English");
}

TEST_F(InterfacePageTest, UnknownLanguageLeavesTheBoxWithoutSelection)
{
    ecs()->setSetting(Ecs::SYSTEM_LANGUAGE, "de-DE", true);
    open();
    // A current language that is not offered gives index -1 rather than falling back to the first
    // entry.
    EXPECT_EQ(child("comboBoxLanguage")->property("currentIndex").toInt(), -1);
}

TEST_F(InterfacePageTest, PaletteFollowsTheKeyAndWidthsStayInBounds)
{
    open();
    // The box follows the setting while the page is open, and a pick writes back to the setting.
    ecs()->setSetting(Ecs::SYSTEM_DISPLAY_PALETTE, 2, true);
    EXPECT_EQ(child("comboBoxPalette")->property("currentIndex").toInt(), 2);
    pick("comboBoxPalette", 1);
    EXPECT_EQ(ecs()->getSetting(Ecs::SYSTEM_DISPLAY_PALETTE).toInt(), 1);

    // The harness window is 1000 wide: at most 500.
    commit("spinBoxRightWidgetWidth", "900");
    EXPECT_EQ(ecs()->getSetting(Ecs::OVERVIEW_WIDGET_WIDTH).toInt(), 500);
    // Below the lower bound the width is raised to 150.
    commit("spinBoxRightWidgetWidth", "20");
    EXPECT_EQ(ecs()->getSetting(Ecs::OVERVIEW_WIDGET_WIDTH).toInt(), 150);
    // The left-panel width box is hidden here, because its parent is not visible.
    EXPECT_FALSE(child("spinBoxLeftWidgetWidth")->parent()->property("visible").toBool());
}

TEST_F(InterfacePageTest, CheckBoxesBrightnessScaleAndVolumeWrite)
{
    ecs()->setSetting(Ecs::SYSTEM_VIRTUALKBD, false, true);
    open();
    QObject* keyboard = child("checkBoxVirtualKeyboard");
    EXPECT_FALSE(keyboard->property("checked").toBool());
    // A click flips the stored false to true.
    emitSignal(keyboard, "clicked");
    EXPECT_TRUE(ecs()->getSetting(Ecs::SYSTEM_VIRTUALKBD).toBool());

    commit("spinBoxBrightNight", "0.7");
    EXPECT_DOUBLE_EQ(ecs()->getSetting(Ecs::SYSTEM_DISPLAY_BRIGHT_NIGHT).toDouble(), 0.7);
    // The screen factor shows two decimals, so the shell's 0.8 reads "0.80" and a commit of 1.234
    // is stored as 1.23.
    EXPECT_EQ(child("spinBoxSF")->property("displayValue").toString(), "0.80");
    commit("spinBoxSF", "1.234");
    EXPECT_DOUBLE_EQ(m_shell->property("factor").toDouble(), 1.23);
    EXPECT_EQ(child("spinBoxVolume")->property("displayValue").toString(), "40");
    // A level above 100 is set as 100.
    commit("spinBoxVolume", "150");
    EXPECT_EQ(m_systemInfo->property("level").toInt(), 100);
}

TEST_F(InterfacePageTest, TheVolumeBoxFollowsEachReadWithoutSettingTheLevelAgain)
{
    open();
    m_systemInfo->setProperty("level", 65);
    // Emitting volumeLevelChanged makes the box read the level again; 65 shows, and sets still at
    // 0 proves the read is not written back as a set.
    ASSERT_TRUE(QMetaObject::invokeMethod(m_systemInfo, "volumeLevelChanged"));
    EXPECT_EQ(child("spinBoxVolume")->property("displayValue").toString(), "65");
    EXPECT_EQ(m_systemInfo->property("sets").toInt(), 0);
    commit("spinBoxVolume", "70");
    EXPECT_EQ(m_systemInfo->property("level").toInt(), 70);
    EXPECT_EQ(m_systemInfo->property("sets").toInt(), 1);
}

// A level not known (the volume command's read failed) reads N/D in the box's own colour, not the
// bottom of the range, and neither button nor a step sets anything from it. A level typed over it
// is set; the box then shows what the read after that set found: N/D again where the set failed
// too, and the level read once there is one. A level asked for again after a failed set is set again.
TEST_F(InterfacePageTest, AVolumeNotKnownReadsNotAvailableAndNoStepSetsAnythingFromIt)
{
    m_systemInfo->setProperty("level", QVariant());
    m_systemInfo->setProperty("setsFail", true);
    open();
    QObject* box = child("spinBoxVolume");
    // Counts every setVolumeLevel call, whether or not the level changed.
    auto const sets = [this] { return m_systemInfo->property("sets").toInt(); };
    auto const readAgain = [this] { ASSERT_TRUE(QMetaObject::invokeMethod(m_systemInfo, "volumeLevelChanged")); };
    // Collects the names of the step buttons that exist and are enabled, so an empty list means
    // neither can be pressed.
    auto const buttonsEnabled = [box] {
        QStringList enabled;
        for (char const* name : {"minusButton", "plusButton"}) {
            auto* button = box->findChild<QObject*>(name);
            if (button && button->property("enabled").toBool())
                enabled << name;
        }
        return enabled;
    };
    // The text field is found as the child with an acceptableInput property; if several have one,
    // the last found wins.
    QObject* input = nullptr;
    for (QObject* item : box->findChildren<QObject*>()) {
        if (item->property("acceptableInput").isValid())
            input = item;
    }
    ASSERT_NE(input, nullptr);

    EXPECT_EQ(box->property("displayValue").toString(), "N/D");
    // N/D must not take the red used for an invalid entry.
    EXPECT_NE(input->property("color").value<QColor>(), QColor("#C11C1C")) << "marked as a wrong entry";
    EXPECT_EQ(buttonsEnabled(), QStringList());
    QVariant unused;
    // A step from the unknown level changes neither the text nor the call count.
    QMetaObject::invokeMethod(box, "stepBy", Q_RETURN_ARG(QVariant, unused), Q_ARG(QVariant, 1));
    EXPECT_EQ(box->property("displayValue").toString(), "N/D");
    EXPECT_EQ(sets(), 0);

    commit("spinBoxVolume", "60");
    EXPECT_EQ(sets(), 1);
    readAgain();
    EXPECT_EQ(box->property("displayValue").toString(), "N/D") << "the set failed";

    m_systemInfo->setProperty("level", 55);
    readAgain();
    EXPECT_EQ(box->property("displayValue").toString(), "55");
    EXPECT_EQ(buttonsEnabled(), (QStringList{"minusButton", "plusButton"}));
    // setsFail is still true, so this set fails and the next read shows 55 again; the second
    // commit of the same 60 still calls setVolumeLevel, making three calls in all.
    commit("spinBoxVolume", "60");
    readAgain();
    EXPECT_EQ(box->property("displayValue").toString(), "55") << "the set failed";
    commit("spinBoxVolume", "60");
    EXPECT_EQ(sets(), 3) << "asked again, set again";
}

// The page's texts stand off the panel's edges (a label at the left edge read as cut).
TEST_F(InterfacePageTest, TheTextsStandOffThePanelsEdges)
{
    open();
    auto* page = qobject_cast<QQuickItem*>(m_page);
    ASSERT_NE(page, nullptr);
    // Lets pending layout run before any position is read.
    QCoreApplication::processEvents();
    // The page's rectangle in scene coordinates is the reference for each text's painted
    // rectangle.
    QRectF const panel = page->mapRectToScene(QRectF(0, 0, page->width(), page->height()));
    std::vector<testsupport::ShownText> const texts = testsupport::shownTexts(page);
    ASSERT_FALSE(texts.empty());
    for (testsupport::ShownText const& shown : texts) {
        // Each text must start at least 5 pixels right of the panel's left edge and 5 pixels below
        // its top.
        EXPECT_GE(shown.painted.left() - panel.left(), 5) << shown.text.toStdString();
        EXPECT_GE(shown.painted.top() - panel.top(), 5) << shown.text.toStdString();
    }
}

} // namespace
