// The start-up licence agreement: when it shows, what it shows, and what its controls do.

#include "SettingsPagesFixture.h"

#include "gui/Licenses.h"

namespace {

using Ecs = velmora::ecs::settings::EcsSettings;

// Registers m_licenses as LicensesModel and a CommonModel whose exitApp records each code instead
// of ending the process.
class LicenseDialogTest : public guitest::SettingsPagesFixture {
protected:
    void SetUp() override
    {
        SettingsPagesFixture::SetUp();
        QQmlContext* context = harness.engine()->rootContext();
        context->setContextProperty("LicensesModel", &m_licenses);
        // concat builds a new array that is assigned back, so exitCodes holds every code in call
        // order.
        m_common = stand_in("QtObject { property var exitCodes: []\n"
                            "  function exitApp(code) { exitCodes = exitCodes.concat([code]) } }");
        context->setContextProperty("CommonModel", m_common);
    }
    void TearDown() override
    {
        harness.engine()->rootContext()->setContextProperty("CommonModel", nullptr);
        SettingsPagesFixture::TearDown();
    }
    void write(QString const& name, QByteArray const& text)
    {
        // Writes a licence file into m_folder; a failed open ends only this helper.
        QFile file(m_folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // Defaults to 700 by 500. EXPECT rather than ASSERT lets the helper still return the pointer
    // to the caller, even when it is null.
    QObject* createDialog(double width = 700, double height = 500)
    {
        m_page = harness.create(QStringLiteral("qrc:/common/qml/Components/Dialogs/LicenseDialog.qml"),
                                {{"width", width}, {"height", height}});
        EXPECT_NE(m_page, nullptr);
        return m_page;
    }
    // Until its opening scale and fade have ended the dialog's parts are not where they will stay.
    static void waitOpened(QObject* dialog)
    {
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(testsupport::waitFor(
            [dialog] {
                return qFuzzyCompare(dialog->property("scale").toDouble(), 1.0)
                       && qFuzzyCompare(dialog->property("opacity").toDouble(), 1.0);
            },
            "the dialog opened"));
    }
    // Reads the codes that exitApp recorded; an empty list means it was never called.
    QVariantList exitCodes() const { return m_common->property("exitCodes").toList(); }

    testsupport::TempDir m_folder;
    velmora::ecs::gui::Licenses m_licenses{nullptr};
    QObject* m_common = nullptr;
};

TEST_F(LicenseDialogTest, OpensWithTheFirstLicenceOnceTheTextsAreLoaded)
{
    write(QStringLiteral("01Лицензия Qt"), "Qt licence text");
    write(QStringLiteral("02Лицензия BOOST"), "Boost licence text");
    ecs()->setSetting(Ecs::SHOW_LICENSE_ON_START, true, true);
    QObject* dialog = createDialog();
    ASSERT_TRUE(dialog);
    // Before the load the dialog stays hidden even with the setting on, because it opens on the
    // load and not on creation.
    EXPECT_FALSE(dialog->property("visible").toBool());

    ASSERT_TRUE(m_licenses.loadLicenses(m_folder.path()));
    EXPECT_TRUE(dialog->property("visible").toBool());
    // The title is the first caption by prefix, and the text is that file's content.
    EXPECT_EQ(dialog->property("title").toString(), "License Qt");
    EXPECT_EQ(child("licenseText")->property("text").toString(), "Qt licence text");
}

TEST_F(LicenseDialogTest, StaysHiddenWhenSwitchedOffOrWithoutLicences)
{
    struct Case {
        char const* name;
        bool showOnStart;
        bool withLicence;
    } const cases[] = {
        {"switched off", false, true},
        {"no licence installed", true, false},
    };
    for (Case const& c : cases) {
        // SCOPED_TRACE adds the case name to each failure in this pass.
        SCOPED_TRACE(c.name);
        testsupport::TempDir folder;
        if (c.withLicence) {
            QFile file(folder.filePath(QStringLiteral("01Лицензия Qt")));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("Qt licence text");
        }
        ecs()->setSetting(Ecs::SHOW_LICENSE_ON_START, c.showOnStart, true);
        // Every load appends to the list: each case has a model of its own.
        velmora::ecs::gui::Licenses licenses(nullptr);
        harness.engine()->rootContext()->setContextProperty("LicensesModel", &licenses);
        QObject* dialog = createDialog();
        // The load succeeds in both cases, because an empty folder still returns true.
        ASSERT_TRUE(licenses.loadLicenses(folder.path()));
        EXPECT_FALSE(dialog->property("visible").toBool());
        // The page is deleted and LicensesModel set back to m_licenses before the local model goes
        // out of scope at the end of the pass, so nothing in the engine is left pointing at it.
        delete m_page;
        m_page = nullptr;
        harness.engine()->rootContext()->setContextProperty("LicensesModel", &m_licenses);
    }
}

TEST_F(LicenseDialogTest, CheckBoxClearsTheSettingAndLocksTurnOff)
{
    write(QStringLiteral("01Лицензия Qt"), "Qt licence text");
    ecs()->setSetting(Ecs::SHOW_LICENSE_ON_START, true, true);
    QObject* dialog = createDialog();
    ASSERT_TRUE(m_licenses.loadLicenses(m_folder.path()));
    QTest::qWait(250);
    waitOpened(dialog);

    // Only the box itself, at the left end, takes the click.
    auto* box = qobject_cast<QQuickItem*>(child("licenseDoNotShow"));
    // The point is half the box's height in from its left and top, inside the square at its left
    // end, since the rest of the box does not take the click.
    QPoint const onBox = box->mapToScene(QPointF(box->height() / 2, box->height() / 2)).toPoint();
    QTest::mouseClick(harness.view(), Qt::LeftButton, Qt::NoModifier, onBox);
    // Unchecking clears SHOW_LICENSE_ON_START and disables the turn-off button; the second click
    // below restores both.
    EXPECT_FALSE(ecs()->getSetting(Ecs::SHOW_LICENSE_ON_START).toBool());
    EXPECT_FALSE(enabled("licenseTurnOff"));

    QTest::mouseClick(harness.view(), Qt::LeftButton, Qt::NoModifier, onBox);
    EXPECT_TRUE(ecs()->getSetting(Ecs::SHOW_LICENSE_ON_START).toBool());
    EXPECT_TRUE(enabled("licenseTurnOff"));
}

TEST_F(LicenseDialogTest, TurnOffEndsTheApplicationAndAgreeCloses)
{
    write(QStringLiteral("01Лицензия Qt"), "Qt licence text");
    ecs()->setSetting(Ecs::SHOW_LICENSE_ON_START, true, true);
    QObject* dialog = createDialog();
    ASSERT_TRUE(m_licenses.loadLicenses(m_folder.path()));
    QTest::qWait(250);
    waitOpened(dialog);

    click("licenseTurnOff");
    // Turn off calls exitApp with 2; because exitApp here only records the code, the dialog is
    // still there for the next click.
    EXPECT_EQ(exitCodes(), QVariantList{2});

    click("licenseAgree");
    EXPECT_TRUE(testsupport::waitFor([&] { return !dialog->property("visible").toBool(); }, "notice closed"));
    // Agree closes the dialog without another call to exitApp.
    EXPECT_EQ(exitCodes().size(), 1);
}

TEST_F(LicenseDialogTest, ControlsMoveToTwoRowsWhenTheyDoNotFit)
{
    QObject* wide = createDialog(900, 500);
    // At 900 wide the controls fit in one row; narrowing the same dialog to 250 turns oneRow
    // false, so the property follows the width while the dialog is open.
    EXPECT_TRUE(wide->property("oneRow").toBool());
    wide->setProperty("width", 250);
    EXPECT_FALSE(wide->property("oneRow").toBool());
}

} // namespace
