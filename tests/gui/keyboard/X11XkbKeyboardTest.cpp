// The X keyboard adapter and the on-screen keyboard model on the X server the tests run under, its
// keyboard set to the layouts "us,ru" with setxkbmap.

#include "core/Log.h"
#include "gui/VirtualKeyboardModel.h"
#include "gui/X11XkbKeyboard.h"

#include "CapturingLogger.h"

#include <TestSupport.h>

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQuickItem>
#include <QQuickView>

using velmora::ecs::gui::VirtualKeyboardModel;
using velmora::ecs::gui::X11XkbKeyboard;

namespace {

// These are the keyboard pages the model is expected to load for the English and Russian groups.
QUrl const kEnglish("qrc:/common/qml/VirtKeyboard/KbdEng.qml");
QUrl const kRussian("qrc:/common/qml/VirtKeyboard/KbdRus.qml");
using Names = std::vector<std::string>;

// Sets the server's layouts. The test program keeps its own connection open the whole time, so the
// server does not reset the keymap when setxkbmap disconnects.
::testing::AssertionResult setLayouts(QString const& layouts)
{
    QProcess process;
    process.start(QStringLiteral("setxkbmap"), {layouts});
    // Waits up to 10 seconds. A timeout, a crash or a nonzero exit fails with setxkbmap's error
    // output attached.
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return ::testing::AssertionFailure() << "setxkbmap " << layouts.toStdString() << ": "
                                             << process.readAllStandardError().toStdString();
    return ::testing::AssertionSuccess();
}

class XkbKeyboardTest : public testsupport::Test {
protected:
    void SetUp() override
    {
        testsupport::Test::SetUp();
        // Every test starts from the two layouts with the first group locked, so it starts in
        // English.
        ASSERT_TRUE(setLayouts(QStringLiteral("us,ru")));
        ASSERT_TRUE(xkb->isConnected());
        ASSERT_TRUE(xkb->lockGroup(0));
    }
    void TearDown() override
    {
        // Restores the two layouts, because one test switches the server to "de" alone.
        EXPECT_TRUE(setLayouts(QStringLiteral("us,ru")));
        // Drops any capturing logger a test installed, so later tests log normally.
        velmora::logger::LOG::m_logger.reset();
        testsupport::Test::TearDown();
    }

    // Built with the fixture, before SetUp runs setxkbmap, so the program's connection is already
    // open when the tool disconnects.
    std::shared_ptr<X11XkbKeyboard> xkb = std::make_shared<X11XkbKeyboard>();
};

TEST_F(XkbKeyboardTest, ReadsTheLayoutGroupsAndLocksAGroup)
{
    std::optional<velmora::x11::XkbKeyboardDescription> const description = xkb->description();
    ASSERT_TRUE(description);
    EXPECT_TRUE(description->hasControls);
    EXPECT_EQ(description->groupCount, 2u);
    EXPECT_EQ(VirtualKeyboardModel::parseLayoutNames(description->symbolsName), (Names{"us", "ru"}))
        << description->symbolsName;
    // XKB names four groups, so the two unused slots come back as empty names.
    ASSERT_EQ(description->groupNames.size(), 4u);
    EXPECT_EQ(description->groupNames[0], "English (US)");
    EXPECT_EQ(description->groupNames[1], "Russian");
    EXPECT_EQ(description->groupNames[2], "");

    // SetUp locked group 0, so the adapter reads it back here.
    EXPECT_EQ(xkb->currentGroup(), 0u);
    EXPECT_TRUE(xkb->lockGroup(1));
    EXPECT_EQ(xkb->currentGroup(), 1u);
    // Another client sees the same group: the request went to the server. The server applies it
    // in its own time, so the other client may need a moment.
    X11XkbKeyboard other;
    EXPECT_TRUE(testsupport::waitFor([&] { return other.currentGroup() == 1u; }, "the other client sees group 1"));
    EXPECT_TRUE(xkb->lockGroup(0));
    EXPECT_TRUE(testsupport::waitFor([&] { return other.currentGroup() == 0u; }, "the other client sees group 0"));
}

TEST_F(XkbKeyboardTest, ModelReadsBothLayoutsAndSwitchesTheGroup)
{
    VirtualKeyboardModel model(nullptr, xkb);
    EXPECT_EQ(model.layoutNames(), (Names{"us", "ru"}));
    EXPECT_EQ(model.groupCount(), 2u);
    model.poll();
    // kbdSource changes only when poll runs, so the test polls after each switch.
    EXPECT_EQ(model.kbdSource(), kEnglish);

    // The language key moves the server to the next group.
    model.btnClicked(static_cast<Qt::Key>(VirtualKeyboardModel::kLanguageKey));
    EXPECT_EQ(xkb->currentGroup(), 1u);
    model.poll();
    EXPECT_EQ(model.kbdSource(), kRussian);
    // Past the last group it wraps to the first.
    model.changeLayout();
    EXPECT_EQ(xkb->currentGroup(), 0u);
    // No poll call here: the check waits for the model's own timer to load the English page.
    EXPECT_TRUE(testsupport::waitFor([&] { return model.kbdSource() == kEnglish; }, "the 200 ms poll loads the page"));
}

TEST_F(XkbKeyboardTest, AppearsOnlyWhenSwitchedOnAndWithPagesForTheLayout)
{
    {
        VirtualKeyboardModel model(nullptr, xkb);
        model.setIsKeyboardVisible(true);
        // Showing is refused while the keyboard is switched off.
        EXPECT_FALSE(model.isKeyboardVisible());
        model.setEnabled(true);
        model.setIsKeyboardVisible(true);
        EXPECT_TRUE(model.isKeyboardVisible());
        // The Russian group has pages too.
        ASSERT_TRUE(xkb->lockGroup(1));
        model.setIsKeyboardVisible(true);
        EXPECT_TRUE(model.isKeyboardVisible());
        model.setEnabled(false);
        EXPECT_FALSE(model.isKeyboardVisible());
    }
    ASSERT_TRUE(setLayouts(QStringLiteral("de")));
    VirtualKeyboardModel german(nullptr, xkb);
    EXPECT_EQ(german.layoutNames(), Names{"de"});
    german.setEnabled(true);
    german.setIsKeyboardVisible(true);
    // German has no keyboard pages, so the keyboard stays hidden and no page source is set.
    EXPECT_FALSE(german.isKeyboardVisible());
    german.poll();
    EXPECT_TRUE(german.kbdSource().isEmpty());
}

TEST_F(XkbKeyboardTest, KeyPressReachesTheFocusedField)
{
    testsupport::TempDir dir;
    QFile file(dir.filePath("Field.qml"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A single focused text field serves as the target for the typed keys.
    file.write("import QtQuick 2.15\nTextInput { width: 200; height: 30; focus: true }\n");
    file.close();
    QQuickView view;
    view.setSource(QUrl::fromLocalFile(file.fileName()));
    ASSERT_EQ(view.status(), QQuickView::Ready);
    view.show();
    view.requestActivate();
    // Key events go to the focus window, so nothing is typed until the view holds focus.
    ASSERT_TRUE(testsupport::waitFor([&] { return QGuiApplication::focusWindow() == &view; }, "focus window"));
    QQuickItem* field = view.rootObject();
    field->forceActiveFocus();

    VirtualKeyboardModel model(nullptr, xkb);
    model.btnClicked(Qt::Key_A, QStringLiteral("a"));
    model.btnClicked(static_cast<Qt::Key>(VirtualKeyboardModel::kLanguageKey));
    model.poll();
    ASSERT_EQ(model.kbdSource(), kRussian);
    // The Cyrillic letter goes out with Key_unknown and its text only, after the Russian page is
    // loaded.
    model.btnClicked(Qt::Key_unknown, QStringLiteral("ж"));
    EXPECT_TRUE(testsupport::waitFor([&] { return field->property("text").toString() == QStringLiteral("aж"); },
                                     "typed text"));
}

TEST(XkbKeyboardWithoutDisplayTest, AnswersEmptyAndTheModelSaysSo)
{
    auto logger = std::make_shared<CapturingLogger>();
    velmora::logger::LOG::m_logger = logger;
    // Display ":4095" has no server here, as the isConnected check shows, so every query fails.
    auto xkb = std::make_shared<X11XkbKeyboard>(":4095");
    EXPECT_FALSE(xkb->isConnected());
    // currentGroup and description give empty optionals, which test false.
    EXPECT_FALSE(xkb->currentGroup());
    EXPECT_FALSE(xkb->description());
    EXPECT_FALSE(xkb->lockGroup(1));
    VirtualKeyboardModel model(nullptr, xkb);
    // The logger is installed before the adapter and model exist, so their error at severity 4 is
    // captured.
    EXPECT_TRUE(logger->contains(4, "Failed to open Display"));
    model.poll();
    EXPECT_TRUE(model.kbdSource().isEmpty());
    // No fixture runs here, so this test resets the logger itself.
    velmora::logger::LOG::m_logger.reset();
}

} // namespace
