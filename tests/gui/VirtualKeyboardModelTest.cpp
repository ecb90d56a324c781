// On-screen keyboard: layouts from the X keyboard, pages, visibility requests, key events and
// switching the layout group, with the stand-in X keyboard.

#include "core/Log.h"
#include "gui/VirtualKeyboardModel.h"

#include "CapturingLogger.h"
#include "HarnessTest.h"

#include <SimXkbKeyboard.h>
#include <TestSupport.h>

#include <QGuiApplication>
#include <QQuickItem>
#include <QSignalSpy>

using velmora::ecs::gui::VirtualKeyboardModel;

namespace {

// The pages the model loads: one per supported layout, plus the figures and signs page.
QUrl const kEnglish("qrc:/common/qml/VirtKeyboard/KbdEng.qml");
QUrl const kRussian("qrc:/common/qml/VirtKeyboard/KbdRus.qml");
QUrl const kFigures("qrc:/common/qml/VirtKeyboard/KbdFigureSign.qml");

class VirtualKeyboardModelTest : public testsupport::Test {
protected:
    // Two groups, us then ru. The pointer is shared with each model so a test can change the
    // current group under it.
    std::shared_ptr<sim::SimXkbKeyboard> xkb =
        std::make_shared<sim::SimXkbKeyboard>("pc+us+ru:2+inet(evdev)+group(alt_shift_toggle)", 2);
};

TEST_F(VirtualKeyboardModelTest, LayoutNamesFromTheSymbolsName)
{
    using Names = std::vector<std::string>;
    // The first token and the inet(...) and group(...) parts are dropped, and the :2 suffix is cut
    // from the second layout.
    EXPECT_EQ(VirtualKeyboardModel::parseLayoutNames("pc+us+ru:2+inet(evdev)+group(alt_shift_toggle)"), (Names{"us", "ru"}));
    EXPECT_EQ(VirtualKeyboardModel::parseLayoutNames("pc+ru+us:2+inet(evdev)"), (Names{"ru", "us"}));
    // With underscores instead of plus signs the expected result still holds us and ru, followed
    // by one empty name.
    EXPECT_EQ(VirtualKeyboardModel::parseLayoutNames("pc_us_ru_2_inet(evdev)"), (Names{"us", "ru", ""}));
    // A parenthesis with no closing bracket still yields the layout name before it.
    EXPECT_EQ(VirtualKeyboardModel::parseLayoutNames("pc+de(nodeadkeys"), (Names{"de"}));
    EXPECT_EQ(VirtualKeyboardModel::parseLayoutNames(""), Names{});
}

TEST_F(VirtualKeyboardModelTest, PageFollowsTheLayoutGroupAndThePageKeys)
{
    VirtualKeyboardModel model(nullptr, xkb);
    EXPECT_EQ(model.groupCount(), 2u);
    // poll reads the current group and loads the page for it: group 0 (us) gives the English page.
    model.poll();
    EXPECT_EQ(model.kbdSource(), kEnglish);
    xkb->setCurrentGroup(1);
    model.poll();
    EXPECT_EQ(model.kbdSource(), kRussian);
    // The ?123 key switches to the figures page, whichever layout is active.
    model.btnClicked(Qt::Key_Question, "?123");
    model.poll();
    EXPECT_EQ(model.kbdSource(), kFigures);
    model.btnClicked(Qt::Key_A, "abc");
    // The abc key returns to the layout page. That page is loaded by a later poll, hence the wait.
    EXPECT_TRUE(testsupport::waitFor([&] { return model.kbdSource() == kRussian; }, "the poll loads the page"));
}

TEST_F(VirtualKeyboardModelTest, ShownOnlyWhenEnabledAndWithAPageForTheLayout)
{
    VirtualKeyboardModel model(nullptr, xkb);
    model.setIsKeyboardVisible(true);
    // A request made before the keyboard is enabled does not show it.
    EXPECT_FALSE(model.isKeyboardVisible());
    model.setEnabled(true);
    model.setIsKeyboardVisible(true);
    EXPECT_TRUE(model.isKeyboardVisible());
    // Focus moving between entries: release of the first, request of the second.
    model.setIsKeyboardVisible(false);
    model.setIsKeyboardVisible(true);
    EXPECT_TRUE(model.isKeyboardVisible());
    model.setEnabled(false);
    // Disabling hides the keyboard even while a request is still open.
    EXPECT_FALSE(model.isKeyboardVisible());

    auto german = std::make_shared<sim::SimXkbKeyboard>("pc+de+inet(evdev)", 1);
    VirtualKeyboardModel withoutPages(nullptr, german);
    withoutPages.setEnabled(true);
    withoutPages.setIsKeyboardVisible(true);
    // A German-only layout has no page, so a request never shows the keyboard.
    EXPECT_FALSE(withoutPages.isKeyboardVisible());
}

TEST_F(VirtualKeyboardModelTest, RequestCountNeverGoesBelowZero)
{
    VirtualKeyboardModel model(nullptr, xkb);
    model.setEnabled(true);
    // A release with no request before it must not leave the count negative. Otherwise the one
    // request that follows would not show the keyboard.
    model.setIsKeyboardVisible(false);
    model.setIsKeyboardVisible(true);
    EXPECT_TRUE(model.isKeyboardVisible());
    // forceClose hides the keyboard whatever the count. A single new request then shows it again.
    model.forceClose();
    EXPECT_FALSE(model.isKeyboardVisible());
    model.setIsKeyboardVisible(true);
    EXPECT_TRUE(model.isKeyboardVisible());
}

TEST_F(VirtualKeyboardModelTest, AnnouncesOnlyWhatChanged)
{
    VirtualKeyboardModel model(nullptr, xkb);
    model.setEnabled(true);
    QSignalSpy shown(&model, &VirtualKeyboardModel::isKeyboardVisibleChanged);
    QSignalSpy page(&model, &VirtualKeyboardModel::kbdSourceChanged);

    // Two fields ask and one releases: the keyboard appears once and stays.
    model.setIsKeyboardVisible(true);
    model.setIsKeyboardVisible(true);
    model.setIsKeyboardVisible(false);
    EXPECT_TRUE(model.isKeyboardVisible());
    // Only the first request changes visibility, so one signal has fired. The release that follows
    // leaves one request open.
    EXPECT_EQ(shown.count(), 1);
    model.setIsKeyboardVisible(false);
    EXPECT_FALSE(model.isKeyboardVisible());
    EXPECT_EQ(shown.count(), 2);
    // Closing a keyboard already gone, or a stray release, changes nothing.
    model.forceClose();
    model.setIsKeyboardVisible(false);
    EXPECT_EQ(shown.count(), 2);

    // Polls of an unchanged layout load the page once.
    for (int i = 0; i < 3; ++i)
        model.poll();
    EXPECT_EQ(model.kbdSource(), kEnglish);
    // The first poll loads the English page, and the next two find the same layout and send
    // nothing.
    EXPECT_EQ(page.count(), 1);
}

using VirtualKeyboardFieldTest = guitest::HarnessTest;

TEST_F(VirtualKeyboardFieldTest, KeyPressesReachTheFocusedFieldWithShift)
{
    // A single us layout, so the typed letters are Latin.
    auto xkb = std::make_shared<sim::SimXkbKeyboard>("pc+us+inet(evdev)", 1);
    VirtualKeyboardModel model(nullptr, xkb);
    QObject* field = create("TextEditSelka.qml");
    ASSERT_TRUE(field);
    harness.view()->requestActivate();
    // Key events only reach an item in the focus window, so the view must be active before the
    // field takes focus.
    ASSERT_TRUE(testsupport::waitFor([&] { return QGuiApplication::focusWindow() == harness.view(); }, "focus window"));
    qobject_cast<QQuickItem*>(field)->forceActiveFocus();
    model.btnClicked(Qt::Key_A, "a");
    // The shift key's text "true" sets shift and "false" clears it.
    model.btnClicked(Qt::Key_Shift, "true");
    EXPECT_TRUE(model.isShiftPressed());
    model.btnClicked(Qt::Key_B, "B");
    // The ?123 page key types nothing, so the field ends up with "aB ".
    model.btnClicked(Qt::Key_Question, "?123");
    model.btnClicked(Qt::Key_Shift, "false");
    model.btnClicked(Qt::Key_Space, " ");
    EXPECT_TRUE(testsupport::waitFor([&] { return field->property("text").toString() == "aB "; }, "typed text"));
    EXPECT_EQ(model.state(), 1);
}

TEST_F(VirtualKeyboardModelTest, LanguageKeySwitchesToTheNextGroup)
{
    VirtualKeyboardModel model(nullptr, xkb);
    xkb->setCurrentGroup(1);
    // From group 1 of two, the language key wraps round to group 0. changeLayout then moves on to
    // group 1.
    model.btnClicked(static_cast<Qt::Key>(VirtualKeyboardModel::kLanguageKey));
    EXPECT_EQ(xkb->lockedGroup(), 0u);
    model.changeLayout();
    EXPECT_EQ(xkb->lockedGroup(), 1u);

    auto single = std::make_shared<sim::SimXkbKeyboard>("pc+us+inet(evdev)", 1);
    VirtualKeyboardModel oneGroup(nullptr, single);
    oneGroup.changeLayout();
    EXPECT_EQ(single->lockedGroup(), 0u);
    // With one group, changeLayout still makes one lock request, for group 0.
    EXPECT_EQ(single->lockRequests(), 1);

    auto none = std::make_shared<sim::SimXkbKeyboard>("", 0);
    VirtualKeyboardModel noGroups(nullptr, none);
    noGroups.changeLayout();
    // With no groups at all, no lock request is made.
    EXPECT_EQ(none->lockRequests(), 0);
}

TEST_F(VirtualKeyboardModelTest, WithoutADisplayRequestsAreCountedAndNothingIsLoaded)
{
    auto logger = std::make_shared<CapturingLogger>();
    // The logger is replaced to capture messages and reset at the end, so later tests do not write
    // to it.
    velmora::logger::LOG::m_logger = logger;
    xkb->setConnected(false);
    VirtualKeyboardModel model(nullptr, xkb);
    EXPECT_TRUE(logger->contains(4, "Failed to open Display"));
    model.setEnabled(true);
    model.setIsKeyboardVisible(true);
    // Without a display, requests are still counted and the keyboard reports visible, but poll
    // loads no page and changeLayout locks nothing.
    EXPECT_TRUE(model.isKeyboardVisible());
    model.poll();
    EXPECT_TRUE(model.kbdSource().isEmpty());
    model.changeLayout();
    EXPECT_EQ(xkb->lockRequests(), 0);
    velmora::logger::LOG::m_logger.reset();
}

} // namespace

namespace {

TEST_F(VirtualKeyboardModelTest, InitializeNeedsTheSettings)
{
    auto logger = std::make_shared<CapturingLogger>();
    velmora::logger::LOG::m_logger = logger;
    VirtualKeyboardModel model(nullptr, xkb);
    // initialize refuses null settings and logs the refusal. The keyboard then stays unenabled and
    // ignores requests.
    EXPECT_FALSE(model.initialize(nullptr));
    EXPECT_TRUE(logger->contains(4, "settings nullptr"));
    model.setIsKeyboardVisible(true);
    EXPECT_FALSE(model.isKeyboardVisible());
    velmora::logger::LOG::m_logger.reset();
}

} // namespace

#include "core/App.h"
#include "core/Resources.h"
#include "settings/EcsSettings.h"
#include "settings/Settings.h"

#include <QDir>

namespace {

TEST_F(VirtualKeyboardModelTest, FollowsTheKeyboardSettingOfTheEcsStore)
{
    auto logger = std::make_shared<CapturingLogger>();
    velmora::logger::LOG::m_logger = logger;
    velmora::ecs::registerResources();
    testsupport::TempDir root;
    velmora::application_settings::ApplicationPaths paths;
    // Config and share directories are made under a temporary root, so the settings load from
    // empty storage.
    paths[4] = (root.path() + "/config").toStdString();
    paths[5] = (root.path() + "/share").toStdString();
    QDir().mkpath(root.path() + "/config");
    QDir().mkpath(root.path() + "/share");
    using velmora::ecs::settings::EcsSettings;
    {
        velmora::ecs::settings::Settings owner(paths, nullptr);
        ASSERT_TRUE(owner.loadSettings());
        // The model is declared after the settings, so it is destroyed before them at the end of
        // the block.
        VirtualKeyboardModel model(nullptr, xkb);
        ASSERT_TRUE(model.initialize(&owner));
        model.setIsKeyboardVisible(true);
        // The keyboard setting starts off after loading, so the first request shows nothing.
        EXPECT_FALSE(model.isKeyboardVisible());
        owner.ecsSettings()->setSetting(EcsSettings::SYSTEM_VIRTUALKBD, true, false);
        model.setIsKeyboardVisible(true);
        // Once the setting is on, a new request shows the keyboard.
        EXPECT_TRUE(model.isKeyboardVisible());
        owner.ecsSettings()->setSetting(EcsSettings::SYSTEM_VIRTUALKBD, false, false);
        // Turning the setting off hides the keyboard at once, with no further call.
        EXPECT_FALSE(model.isKeyboardVisible());
    }
    velmora::logger::LOG::m_logger.reset();
}

} // namespace
