// The settings management page: named sets activated, overwritten, saved under a new name and
// deleted, and the factory reset, with the notices of each outcome.

#include "SettingsPagesFixture.h"

#include <functional>

namespace {

using Ecs = velmora::ecs::settings::EcsSettings;

// Each test gets a fresh settings owner over its own temporary folder from the fixture, so sets
// saved in one test are not seen by another. The page built in SetUp does not list sets saved
// through the owner afterwards, so such tests delete and rebuild it.
class SettingsManagePageTest : public guitest::SettingsPagesFixture {
protected:
    void SetUp() override
    {
        SettingsPagesFixture::SetUp();
        createPage(QStringLiteral("OrvaneSettingsPages/SettingsManage.qml"));
    }
    // The box's display text stays empty while no set is chosen, and the tests use that as the
    // mark for nothing chosen.
    QString chosen() const { return child("cbSettingsSet")->property("displayText").toString(); }
    void choose(QString const& name)
    {
        QObject* chooser = child("cbSettingsSet");
        // indexOf gives -1 for a name the model lacks, which leaves no set chosen, so the
        // assertion below then fails.
        chooser->setProperty("currentIndex", chooser->property("model").toStringList().indexOf(name));
        // An ASSERT inside a helper returns only from the helper, so the calling test goes on
        // after a failure here.
        ASSERT_EQ(chosen(), name);
    }
    void saveAs(QString const& name)
    {
        click("buttonSaveAs");
        ASSERT_TRUE(visible("dialogNewPreset"));
        child("dialogNewPreset")->setProperty("editText", name);
        // The apply signal is emitted directly rather than clicked, and the page's handler then
        // either saves a new set or asks before overwriting one of that name.
        emitSignal(child("dialogNewPreset"), "apply");
    }
};

TEST_F(SettingsManagePageTest, WithoutSetsOnlySaveAsAndRestoreWork)
{
    // With no sets in the fresh folder, the box shows nothing and only the two actions that need
    // no chosen set are enabled.
    EXPECT_EQ(chosen(), "");
    for (char const* button : {"buttonActivate", "buttonSave", "buttonDelete"})
        EXPECT_FALSE(enabled(button)) << button;
    EXPECT_TRUE(enabled("buttonSaveAs"));
    EXPECT_TRUE(enabled("buttonRestore"));
}

TEST_F(SettingsManagePageTest, SaveAsStoresANewSetAndShowsIt)
{
    saveAs(QStringLiteral("Harbour"));
    EXPECT_TRUE(m_owner->isConfigExists(QStringLiteral("Harbour")));
    EXPECT_EQ(notices(), QStringList{"New settings set saved"});
    EXPECT_EQ(chosen(), "Harbour");
    EXPECT_EQ(child("dialogNewPreset")->property("editText").toString(), "");
    // Polled, because Activate becomes enabled only after the naming dialog has closed, which can
    // come after the checks above.
    EXPECT_TRUE(testsupport::waitFor([&] { return enabled("buttonActivate"); }, "Activate enabled once the dialog is gone"));
}

TEST_F(SettingsManagePageTest, SaveAsWithAnExistingNameAsksBeforeOverwriting)
{
    ASSERT_TRUE(m_owner->saveSettings(QStringLiteral("Harbour")));
    QString const ecsFile = m_owner->getCurrentUserDir() + QStringLiteral("configs/Harbour/ecs.json");
    // Changes the live value after the set was saved with the default, so that only a real
    // overwrite puts 1 into the set.
    ecs()->setSetting(Ecs::UNITS_DISTANCE, 1, true);

    saveAs(QStringLiteral("Harbour"));
    QObject* rewrite = child("rewriteSettingsSetDialog");
    ASSERT_TRUE(visible("rewriteSettingsSetDialog"));
    EXPECT_EQ(rewrite->property("title").toString(), "Overwrite set Harbour?");
    emitSignal(rewrite, "cancel");
    // Cancelling clears the set name the overwrite dialog held and gives no notice.
    EXPECT_EQ(rewrite->property("settSet").toString(), "");
    EXPECT_TRUE(notices().isEmpty());

    saveAs(QStringLiteral("Harbour"));
    emitSignal(rewrite, "apply");
    // An overwrite gives the notice "Save", unlike the "New settings set saved" of a new name.
    EXPECT_EQ(notices(), QStringList{"Save"});
    // Resetting the live value to 0 before loading shows that the 1 can only come from the
    // overwritten set; the file path is printed only on failure.
    ecs()->setSetting(Ecs::UNITS_DISTANCE, 0, true);
    ASSERT_TRUE(m_owner->loadSettings(QStringLiteral("Harbour")));
    EXPECT_EQ(ecs()->getSetting(Ecs::UNITS_DISTANCE).toInt(), 1) << ecsFile.toStdString();
}

TEST_F(SettingsManagePageTest, ActivateAndDeleteTheChosenSet)
{
    ecs()->setSetting(Ecs::UNITS_DISTANCE, 1, true);
    ASSERT_TRUE(m_owner->saveSettings(QStringLiteral("Open_sea")));
    ecs()->setSetting(Ecs::UNITS_DISTANCE, 0, true);
    // Rebuilding the page makes it list the set just saved through the owner.
    delete m_page;
    createPage(QStringLiteral("OrvaneSettingsPages/SettingsManage.qml"));
    choose(QStringLiteral("Open_sea"));

    click("buttonActivate");
    EXPECT_EQ(child("dialogSettingsActivate")->property("title").toString(), "Activate the set Open_sea?");
    // While the confirmation dialog is open the page's controls are disabled.
    EXPECT_FALSE(enabled("settingsManageControls"));
    emitSignal(child("dialogSettingsActivate"), "apply");
    EXPECT_EQ(ecs()->getSetting(Ecs::UNITS_DISTANCE).toInt(), 1);

    click("buttonDelete");
    emitSignal(child("dialogSettingsSetDelete"), "apply");
    EXPECT_FALSE(m_owner->isConfigExists(QStringLiteral("Open_sea")));
    EXPECT_EQ(chosen(), "");
    EXPECT_FALSE(enabled("buttonDelete"));
    // Notices build up over the test: one for the activation, then one for the delete.
    EXPECT_EQ(notices(), (QStringList{"Set successfully activated", "Deleted"}));
}

TEST_F(SettingsManagePageTest, AfterADeleteNoSetIsShownUntilOneIsChosen)
{
    for (QString const name : {"Harbour", "Open_sea", "River"})
        ASSERT_TRUE(m_owner->saveSettings(name));
    delete m_page;
    createPage(QStringLiteral("OrvaneSettingsPages/SettingsManage.qml"));
    choose(QStringLiteral("Open_sea"));
    click("buttonDelete");
    emitSignal(child("dialogSettingsSetDelete"), "apply");
    // Deleting the middle set leaves the other two in their order and moves the choice to neither
    // of them.
    EXPECT_EQ(child("cbSettingsSet")->property("model").toStringList(), (QStringList{"Harbour", "River"}));
    EXPECT_EQ(chosen(), "");
    ASSERT_TRUE(testsupport::waitFor([&] { return enabled("settingsManageControls"); }, "the dialog gone"));
    for (char const* button : {"buttonActivate", "buttonSave", "buttonDelete"})
        EXPECT_FALSE(enabled(button)) << button;
    choose(QStringLiteral("River"));
    for (char const* button : {"buttonActivate", "buttonSave", "buttonDelete"})
        EXPECT_TRUE(enabled(button)) << button;
}

TEST_F(SettingsManagePageTest, ActivatingASetDoesNotReloadTheList)
{
    ASSERT_TRUE(m_owner->saveSettings(QStringLiteral("Harbour")));
    delete m_page;
    createPage(QStringLiteral("OrvaneSettingsPages/SettingsManage.qml"));
    choose(QStringLiteral("Harbour"));
    // A set saved behind the page's back shows only when the list is read again.
    ASSERT_TRUE(m_owner->saveSettings(QStringLiteral("Anchorage")));
    click("buttonActivate");
    emitSignal(child("dialogSettingsActivate"), "apply");
    EXPECT_EQ(notices(), QStringList{"Set successfully activated"});
    // The list is still the one read when the page was built, without Anchorage.
    EXPECT_EQ(child("cbSettingsSet")->property("model").toStringList(), QStringList{"Harbour"});
    EXPECT_EQ(chosen(), "Harbour");
}

TEST_F(SettingsManagePageTest, RestoreToFactoryResetsTheStores)
{
    ecs()->setSetting(Ecs::UNITS_DISTANCE, 1, true);
    click("buttonRestore");
    EXPECT_EQ(child("dialogResetDefaults")->property("title").toString(), "Do you want to reset to factory settings?");
    emitSignal(child("dialogResetDefaults"), "apply");
    // The factory reset brings the distance unit back from 1 to 0.
    EXPECT_EQ(ecs()->getSetting(Ecs::UNITS_DISTANCE).toInt(), 0);
    EXPECT_EQ(notices(), QStringList{"Restored to Factory Settings"});
}

TEST_F(SettingsManagePageTest, NameEntryTakesFifteenAllowedCharacters)
{
    // Typed keys go to the active window, so the view must be activated before typing.
    harness.view()->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(harness.view(), 30000));
    click("buttonSaveAs");
    // The text field of the dialog's editable box, found among the visual children.
    std::function<QQuickItem*(QQuickItem*)> textField = [&](QQuickItem* item) -> QQuickItem* {
        // An item counts as the editable box when it is editable and has a content item; the
        // search goes depth first and returns the first match.
        if (item->property("editable").toBool() && item->property("contentItem").isValid())
            return item->property("contentItem").value<QQuickItem*>();
        for (QQuickItem* childItem : item->childItems()) {
            if (QQuickItem* found = textField(childItem))
                return found;
        }
        return nullptr;
    };
    QObject* entry = textField(qobject_cast<QQuickItem*>(child("dialogNewPreset")));
    ASSERT_NE(entry, nullptr);
    // Waits until the dialog has reached full scale, so that the click lands on the field where it
    // will finally be.
    ASSERT_TRUE(testsupport::waitFor([&] { return child("dialogNewPreset")->property("scale").toReal() == 1.0; },
                                     "the open dialog"));
    click(entry);
    // Worked example: from "ab c.d/Жж_-ё1234567" the space, dot and slash are dropped, and a, b,
    // c, d, Ж, ж, _, -, ё, 1 to 6 fill fifteen characters, so the final 7 is refused.
    for (QChar const character : QStringLiteral("ab c.d/Жж_-ё1234567"))
        QTest::sendKeyEvent(QTest::Click, harness.view(), Qt::Key_unknown, QString(character), Qt::NoModifier);
    EXPECT_EQ(child("dialogNewPreset")->property("editText").toString(), QStringLiteral("abcdЖж_-ё123456"));
}

} // namespace
