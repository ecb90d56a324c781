// The licence texts page: captions from the licence folder, the chosen text, and the start-up
// agreement switch in the ECS settings.

#include "SettingsPagesFixture.h"

#include "gui/Licenses.h"

namespace {

using Ecs = velmora::ecs::settings::EcsSettings;

// Fixture that loads licence files from a temporary folder into a Licenses object and publishes
// that object to the page's context as LicensesModel.
class LicensesPageTest : public guitest::SettingsPagesFixture {
protected:
    void SetUp() override
    {
        SettingsPagesFixture::SetUp();
        // Set before any test creates the page, so the page's bindings find the model when the
        // page is made.
        harness.engine()->rootContext()->setContextProperty("LicensesModel", &m_licenses);
    }
    void write(QString const& name, QByteArray const& text)
    {
        // The QFile closes when the helper returns, so the text is on disk before loadLicenses
        // reads the folder.
        QFile file(m_folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QString shownText() const { return child("licenseText")->property("text").toString(); }

    testsupport::TempDir m_folder;
    velmora::ecs::gui::Licenses m_licenses{nullptr};
};

TEST_F(LicensesPageTest, ShowsTheFirstTextAndTheChosenOne)
{
    write(QStringLiteral("01Лицензия Qt"), "Qt licence text");
    write(QStringLiteral("02Лицензия BOOST"), "Boost licence text");
    // Loaded before the page exists, so the box starts with both entries and the first one
    // selected. The caption shown differs from the file name that was written.
    ASSERT_TRUE(m_licenses.loadLicenses(m_folder.path()));
    createPage(QStringLiteral("OrvaneSettingsPages/Licenses.qml"));
    QObject* box = child("comboBoxLicenses");
    EXPECT_EQ(box->property("displayText").toString(), "License Qt");
    EXPECT_EQ(shownText(), "Qt licence text");

    // Both steps a user's pick makes: the index changes, then activated is emitted with it. The
    // text then follows the second file, with the scroll back at the top.
    box->setProperty("currentIndex", 1);
    QMetaObject::invokeMethod(box, "activated", Q_ARG(int, 1));
    EXPECT_EQ(shownText(), "Boost licence text");
    EXPECT_EQ(child("licenseTextArea")->property("contentY").toReal(), 0.0);
}

TEST_F(LicensesPageTest, EmptyFolderShowsNoEntryAndNoText)
{
    ASSERT_TRUE(m_licenses.loadLicenses(m_folder.path()));
    createPage(QStringLiteral("OrvaneSettingsPages/Licenses.qml"));
    // With no files the box has zero entries and the text is an empty string.
    EXPECT_EQ(child("comboBoxLicenses")->property("count").toInt(), 0);
    EXPECT_EQ(shownText(), "");
}

TEST_F(LicensesPageTest, CheckBoxWritesTheStartUpAgreementSetting)
{
    // The setting is stored as true before the page exists, so the "do not show" box starts
    // unchecked.
    ecs()->setSetting(Ecs::SHOW_LICENSE_ON_START, true, true);
    createPage(QStringLiteral("OrvaneSettingsPages/Licenses.qml"));
    auto* box = qobject_cast<QQuickItem*>(child("checkBoxDoNotShow"));
    EXPECT_FALSE(box->property("checked").toBool());
    // Only the box itself, at the left end, takes the click.
    QPoint const onBox = box->mapToScene(QPointF(box->height() / 2, box->height() / 2)).toPoint();
    QTest::mouseClick(harness.view(), Qt::LeftButton, Qt::NoModifier, onBox);
    EXPECT_TRUE(box->property("checked").toBool());
    // Each click writes the opposite of the box's state, so the box and the setting stay inverse.
    EXPECT_FALSE(ecs()->getSetting(Ecs::SHOW_LICENSE_ON_START).toBool());
    QTest::mouseClick(harness.view(), Qt::LeftButton, Qt::NoModifier, onBox);
    EXPECT_TRUE(ecs()->getSetting(Ecs::SHOW_LICENSE_ON_START).toBool());
}

} // namespace
