// The monitor brightness through a stand-in `xrandr` that records its arguments.

#include "LoggedTest.h"
#include "gui/DisplayBrightness.h"
#include "settings/EcsSettings.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>

using velmora::ecs::gui::DisplayBrightness;
using velmora::ecs::settings::EcsSettings;

namespace {

// Every test here starts from settings loaded from the temporary folder, so the palette and
// brightness keys hold values before a DisplayBrightness reads them.
class DisplayBrightnessTest : public LoggedTest {
protected:
    void SetUp() override
    {
        LoggedTest::SetUp();
        ASSERT_TRUE(m_ecs.loadSettings());
    }

    // The stand-in answers the listing with `listing` and records every other call's arguments.
    QString writeStandIn(QByteArray const& listing, QString const& name = "xrandr")
    {
        // The script writes no reply of its own when it is given arguments. It only appends "$*"
        // as one line to a "calls" file beside it, so a test reads back exactly the arguments of
        // each brightness command.
        QString const path = m_dir.filePath(name);
        QFile script(path);
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        // With no arguments the script prints the listing, which is the query the class parses for
        // the primary output. The listing is pasted inside single quotes, so it must not hold a
        // quote itself.
        script.write("#!/bin/sh\nif [ $# -eq 0 ]; then printf '%s\\n' '" + listing + "'; exit 0; fi\n"
                     "echo \"$*\" >> '" + m_dir.filePath("calls").toUtf8() + "'\n");
        script.close();
        // Owner execute permission lets the process be started directly; without it the start
        // would fail the way a missing tool does.
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return path;
    }
    QString calls() const
    {
        QFile file(m_dir.filePath("calls"));
        // An empty string means no command has been recorded since the calls file was last
        // removed.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    EcsSettings m_ecs{m_dir.path() + "/", nullptr};
};

// The listing has one connected primary output, HDMI-1, and a disconnected DP-1 that must not be
// chosen.
QByteArray const kListing = "Screen 0: minimum 8 x 8\nHDMI-1 connected primary 1920x1080+0+0\nDP-1 disconnected";

TEST_F(DisplayBrightnessTest, ThePalettesBrightnessGoesToThePrimaryOutput)
{
    struct Case {
        int palette;
        char const* expected;
    };
    // The day, dusk and night values differ, so the argument shows which one each palette took.
    m_ecs.setSetting(EcsSettings::SYSTEM_DISPLAY_BRIGHT_DAY, 0.9, false);
    m_ecs.setSetting(EcsSettings::SYSTEM_DISPLAY_BRIGHT_DUSK, 0.5, false);
    m_ecs.setSetting(EcsSettings::SYSTEM_DISPLAY_BRIGHT_NIGHT, 0.2, false);
    DisplayBrightness brightness(&m_ecs, nullptr, writeStandIn(kListing));
    // Palette 1 takes dusk (0.5), 0 takes day (0.9) and 2 takes night (0.2). Palette 3 matches
    // none of the three settings and is expected to send 1.0. Values carry six decimals.
    for (Case const& c : {Case{1, "--output HDMI-1 --brightness 0.500000\n"},
                          Case{0, "--output HDMI-1 --brightness 0.900000\n"},
                          Case{2, "--output HDMI-1 --brightness 0.200000\n"},
                          Case{3, "--output HDMI-1 --brightness 1.000000\n"}}) {
        // Removing the calls file for each case leaves calls() with only this case's command.
        QFile::remove(m_dir.filePath("calls"));
        m_ecs.setSetting(EcsSettings::SYSTEM_DISPLAY_PALETTE, c.palette, false);
        QSignalSpy set(&brightness, &DisplayBrightness::monitorBrightSet);
        brightness.processDisplayBright();
        // The command runs asynchronously, so the test waits for monitorBrightSet before reading
        // the file.
        ASSERT_TRUE(testsupport::waitFor([&] { return !set.isEmpty(); }, "brightness command"));
        EXPECT_EQ(calls(), c.expected) << "palette " << c.palette;
    }
    // The first case, palette 1, logs its value as "0.5".
    EXPECT_TRUE(m_log->contains(velmora::logger::TRACE, "Set monitor HDMI-1 bright to 0.5"));
}

TEST_F(DisplayBrightnessTest, WithoutAPrimaryOutputNothingMoreRuns)
{
    // This listing has no "primary" word, so there is no output to set.
    DisplayBrightness brightness(&m_ecs, nullptr, writeStandIn("HDMI-1 connected 1920x1080+0+0", "xrandr-no-primary"));
    QSignalSpy set(&brightness, &DisplayBrightness::monitorBrightSet);
    brightness.processDisplayBright();
    // A second request with a primary output shows when the first one has been answered.
    DisplayBrightness reference(&m_ecs, nullptr, writeStandIn(kListing));
    QSignalSpy referenceSet(&reference, &DisplayBrightness::monitorBrightSet);
    reference.processDisplayBright();
    ASSERT_TRUE(testsupport::waitFor([&] { return !referenceSet.isEmpty(); }, "reference command"));
    // The reference has been answered by now, so an empty spy means the first object sent no
    // brightness command.
    EXPECT_TRUE(set.isEmpty());
}

// The brightness is stored whether or not the tool is there; the officer is told that the monitor
// did not take it, and the log says which tool and why.
TEST_F(DisplayBrightnessTest, AMissingToolIsToldAndLogged)
{
    // No file exists at this path, so the process cannot start.
    DisplayBrightness brightness(&m_ecs, nullptr, m_dir.filePath("no-such-xrandr"));
    QSignalSpy set(&brightness, &DisplayBrightness::monitorBrightSet);
    QSignalSpy told(&brightness, &DisplayBrightness::brightnessNotSet);
    brightness.processDisplayBright();
    ASSERT_TRUE(testsupport::waitFor([&] { return !told.isEmpty(); }, "the officer told"));
    EXPECT_EQ(told.first().at(0).toString(), "Brightness not changed: the display tool could not be started");
    // Severity 4 with the tool's path and the system's error text.
    EXPECT_TRUE(m_log->contains(4, "no-such-xrandr: No such file or directory"));
    // After the failed start ends, processEvents delivers any queued signal before the check that
    // no brightness was set and exactly one notice was given.
    ASSERT_TRUE(testsupport::waitFor([&] { return !brightness.isBusy(); }, "the failed start to end"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(set.isEmpty());
    EXPECT_EQ(told.size(), 1);
}

TEST(DisplayBrightnessParts, ListingAndArguments)
{
    // The first word of the line holding "primary" is returned as it stands, so "eDP-1; echo
    // primary" gives "eDP-1;" and a line without "primary" gives an empty name.
    EXPECT_EQ(DisplayBrightness::primaryOutput(kListing), "HDMI-1");
    EXPECT_EQ(DisplayBrightness::primaryOutput("eDP-1; echo primary"), "eDP-1;");
    EXPECT_EQ(DisplayBrightness::primaryOutput("DP-1 connected"), "");
    EXPECT_EQ(DisplayBrightness::brightnessArguments(0.5, "HDMI-1"),
              (QStringList{"--output", "HDMI-1", "--brightness", "0.500000"}));
}

} // namespace
