// The console's hardware buttons: the power button asks for the shut-down dialog, the brightness
// buttons step the current palette's brightness within its bounds and apply it.

#include "GuiThreadWatch.h"
#include "RenameProbe.h"
#include "core/Resources.h"
#include "gui/DisplayBrightness.h"
#include "sensors/ExternalDevices.h"
#include "settings/EcsSettings.h"

#include <TestSupport.h>

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

using velmora::ecs::devices::ExternalDevices;
using Ecs = velmora::ecs::settings::EcsSettings;

class HardwareButtonsTest : public testsupport::Test {
protected:
    void SetUp() override
    {
        testsupport::Test::SetUp();
        velmora::ecs::registerResources(); // the stores' defaults
        ASSERT_TRUE(ecs.loadSettings());
        devices.setButtonTargets({[this] { return &ecs; }, [this] { ++offDialogs; }, [this] { ++applied; }});
    }

    // The brightness of the day palette as the settings file holds it.
    double savedDay() const
    {
        QFile file(folder.path() + "/ecs.json");
        if (!file.open(QIODevice::ReadOnly))
            return -1;
        return QJsonDocument::fromJson(file.readAll()).object().value("SYSTEM_DISPLAY_BRIGHT_DAY").toDouble(-1);
    }

    testsupport::TempDir folder;
    Ecs ecs{folder.path() + "/", nullptr};
    ExternalDevices devices{nullptr};
    int offDialogs = 0;
    int applied = 0;
};

TEST_F(HardwareButtonsTest, PowerButtonAsksForTheShutDownDialogOnly)
{
    for (char const* other : {"POWER", "pwr_pressed", "PWR_PRESSED ", ""})
        devices.onReceivedSignalFromExternalButton(other);
    EXPECT_EQ(offDialogs, 0);
    EXPECT_EQ(applied, 0);
    devices.onReceivedSignalFromExternalButton("PWR_PRESSED");
    EXPECT_EQ(offDialogs, 1);
    EXPECT_EQ(applied, 0);
}

TEST_F(HardwareButtonsTest, BrightnessStepsTheCurrentPaletteWithinItsBounds)
{
    struct Case {
        int palette;
        Ecs::E_EcsSettings key;
        double before;
        char const* button;
        double after;
    } const cases[] = {
        {0, Ecs::SYSTEM_DISPLAY_BRIGHT_DAY, 1.0, "BRIGHT_UP", 1.1},
        {0, Ecs::SYSTEM_DISPLAY_BRIGHT_DAY, 1.0, "BRIGHT_DOWN", 0.9},
        {1, Ecs::SYSTEM_DISPLAY_BRIGHT_DUSK, 0.5, "BRIGHT_DOWN", 0.4},
        {2, Ecs::SYSTEM_DISPLAY_BRIGHT_NIGHT, 0.5, "BRIGHT_UP", 0.6},
        // Beyond a bound the value stays.
        {0, Ecs::SYSTEM_DISPLAY_BRIGHT_DAY, 2.0, "BRIGHT_UP", 2.0},
        {0, Ecs::SYSTEM_DISPLAY_BRIGHT_DAY, 0.25, "BRIGHT_DOWN", 0.25},
        {2, Ecs::SYSTEM_DISPLAY_BRIGHT_NIGHT, 1.95, "BRIGHT_UP", 1.95},
        {2, Ecs::SYSTEM_DISPLAY_BRIGHT_NIGHT, 0.2, "BRIGHT_DOWN", 0.2},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " from " + std::to_string(c.before));
        ecs.setSetting(Ecs::SYSTEM_DISPLAY_PALETTE, c.palette, false);
        ecs.setSetting(c.key, c.before, false);
        int const appliedBefore = applied;
        devices.onReceivedSignalFromExternalButton(c.button);
        EXPECT_NEAR(ecs.getSetting(c.key).toDouble(), c.after, 1e-12);
        EXPECT_EQ(applied, appliedBefore + 1);
    }
    EXPECT_EQ(offDialogs, 0);
}

TEST_F(HardwareButtonsTest, BrightnessStepsInWholeTenthsUpToBothBounds)
{
    struct Case {
        double from;
        char const* button;
        int presses;
        double to; // compared exactly: no drift is stored
    } const cases[] = {
        {1.0, "BRIGHT_UP", 20, 2.0},
        {0.2, "BRIGHT_UP", 18, 2.0},
        {1.0, "BRIGHT_DOWN", 12, 0.2},
        {2.0, "BRIGHT_DOWN", 18, 0.2},
        {1.9000000000000008, "BRIGHT_UP", 1, 2.0}, // a value that drifted earlier
        {0.30000000000000004, "BRIGHT_DOWN", 1, 0.2},
    };
    ecs.setSetting(Ecs::SYSTEM_DISPLAY_PALETTE, 0, false);
    for (Case const& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " from " + std::to_string(c.from));
        ecs.setSetting(Ecs::SYSTEM_DISPLAY_BRIGHT_DAY, c.from, false);
        for (int i = 0; i < c.presses; ++i)
            devices.onReceivedSignalFromExternalButton(c.button);
        EXPECT_EQ(ecs.getSetting(Ecs::SYSTEM_DISPLAY_BRIGHT_DAY).toDouble(), c.to);
        ASSERT_TRUE(testsupport::waitFor([&] { return savedDay() == c.to; }, "the steps to be saved"));
        Ecs reloaded{folder.path() + "/", nullptr};
        ASSERT_TRUE(reloaded.loadSettings());
        EXPECT_EQ(reloaded.getSetting(Ecs::SYSTEM_DISPLAY_BRIGHT_DAY).toDouble(), c.to);
    }
}

TEST_F(HardwareButtonsTest, OnlyTheExactBrightnessTextsStep)
{
    ecs.setSetting(Ecs::SYSTEM_DISPLAY_PALETTE, 0, false);
    ecs.setSetting(Ecs::SYSTEM_DISPLAY_BRIGHT_DAY, 1.0, false);
    for (char const* other : {"bright_up", "BRIGHT_UP ", " BRIGHT_DOWN", "BRIGHT", "BRIGHT_UPX"})
        devices.onReceivedSignalFromExternalButton(other);
    EXPECT_DOUBLE_EQ(ecs.getSetting(Ecs::SYSTEM_DISPLAY_BRIGHT_DAY).toDouble(), 1.0);
    EXPECT_EQ(applied, 0);
}

TEST_F(HardwareButtonsTest, AStepIsSavedAndOtherPalettesStay)
{
    ecs.setSetting(Ecs::SYSTEM_DISPLAY_PALETTE, 1, false);
    ecs.setSetting(Ecs::SYSTEM_DISPLAY_BRIGHT_DAY, 1.0, false);
    ecs.setSetting(Ecs::SYSTEM_DISPLAY_BRIGHT_DUSK, 1.0, false);
    devices.onReceivedSignalFromExternalButton("BRIGHT_UP");
    EXPECT_DOUBLE_EQ(ecs.getSetting(Ecs::SYSTEM_DISPLAY_BRIGHT_DAY).toDouble(), 1.0);

    ASSERT_TRUE(testsupport::waitFor([&] {
        Ecs reloaded(folder.path() + "/", nullptr);
        return reloaded.loadSettings() && reloaded.getSetting(Ecs::SYSTEM_DISPLAY_BRIGHT_DUSK).toDouble() > 1.0;
    }, "the step to be saved"));
    Ecs reloaded(folder.path() + "/", nullptr);
    ASSERT_TRUE(reloaded.loadSettings());
    EXPECT_NEAR(reloaded.getSetting(Ecs::SYSTEM_DISPLAY_BRIGHT_DUSK).toDouble(), 1.1, 1e-12);
}

TEST_F(HardwareButtonsTest, UnknownPaletteChangesNothingButStillAppliesTheBrightness)
{
    ecs.setSetting(Ecs::SYSTEM_DISPLAY_PALETTE, 3, false);
    ecs.setSetting(Ecs::SYSTEM_DISPLAY_BRIGHT_DAY, 1.0, false);
    devices.onReceivedSignalFromExternalButton("BRIGHT_UP");
    EXPECT_DOUBLE_EQ(ecs.getSetting(Ecs::SYSTEM_DISPLAY_BRIGHT_DAY).toDouble(), 1.0);
    EXPECT_EQ(applied, 1);
}

TEST_F(HardwareButtonsTest, WithoutSettingsTheBrightnessButtonsDoNothing)
{
    devices.setButtonTargets({[] { return nullptr; }, [this] { ++offDialogs; }, [this] { ++applied; }});
    devices.onReceivedSignalFromExternalButton("BRIGHT_DOWN");
    EXPECT_EQ(applied, 0);
}

// Held or repeated presses: the GUI thread stays free, the settings are written once after the
// presses stop, and the monitor ends at the last value.
TEST_F(HardwareButtonsTest, ABurstOfPressesKeepsTheGuiFreeAndSavesOnceAfterTheLast)
{
    // A stand-in tool that logs each run. Its first run holds until the test opens a gate (five
    // seconds at most), as a tool on a busy X server takes its time: every other press comes while
    // it runs.
    QString const dir = folder.path();
    QString const tool = dir + "/xrandr";
    {
        QFile script(tool);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral(
                         "#!/bin/sh\n"
                         "if [ $# -eq 0 ]; then echo listing >> '%1/calls'; else echo \"$*\" >> '%1/calls'; fi\n"
                         "if mkdir '%1/first-run' 2>/dev/null; then\n"
                         "  i=0; while [ ! -e '%1/gate' ] && [ $i -lt 100 ]; do sleep 0.05; i=$((i+1)); done\n"
                         "fi\n"
                         "if [ $# -eq 0 ]; then echo 'HDMI-1 connected primary 1920x1080+0+0'; fi\n")
                         .arg(dir)
                         .toUtf8());
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    ecs.setSetting(Ecs::SYSTEM_DISPLAY_PALETTE, 0, false);
    ecs.setSetting(Ecs::SYSTEM_DISPLAY_BRIGHT_DAY, 1.0, false);
    // The first press is the first request: the tool's first run is the one for it.
    velmora::ecs::gui::DisplayBrightness brightness(&ecs, nullptr, tool);
    QObject::connect(&ecs, &Ecs::settingChanged, &brightness, [&brightness](Ecs::E_EcsSettings key) {
        if (key == Ecs::SYSTEM_DISPLAY_BRIGHT_DAY)
            brightness.processDisplayBright();
    });
    devices.setButtonTargets({[this] { return &ecs; }, [] {}, [&brightness] { brightness.processDisplayBright(); }});
    // Saves are counted as the times the settings file took its name.
    QString const settingsFile = ecs.filePath();
    renameprobe::reset();
    ecs.saveSettings();
    ASSERT_EQ(renameprobe::timesRenamedOnto(settingsFile), 1);
    ASSERT_EQ(savedDay(), 1.0);
    renameprobe::reset();

    // The presses arrive as the dispatcher hands them over: queued, faster than any tool runs.
    int const presses = 301;
    auto const press = [this](int number) {
        QMetaObject::invokeMethod(&devices, [this, number] {
            devices.onReceivedSignalFromExternalButton(number % 2 == 0 ? "BRIGHT_DOWN" : "BRIGHT_UP");
        }, Qt::QueuedConnection);
    };
    testsupport::GuiThreadWatch const watch;
    press(0);
    ASSERT_TRUE(testsupport::waitFor([&] { return QFileInfo::exists(dir + "/first-run"); }, "the tool's first run"));
    for (int number = 1; number < presses; ++number)
        press(number);
    bool delivered = false;
    QMetaObject::invokeMethod(&devices, [&delivered] { delivered = true; }, Qt::QueuedConnection);
    ASSERT_TRUE(testsupport::waitFor([&] { return delivered; }, "the presses"));
    QFile gate(dir + "/gate");
    ASSERT_TRUE(gate.open(QIODevice::WriteOnly));
    gate.close();
    ASSERT_TRUE(testsupport::waitFor([&] { return savedDay() == 0.9 && !brightness.isBusy(); },
                                     "the presses to be saved and applied"));

    // The presses themselves cost the GUI thread a few milliseconds. Starting the tool and saving
    // the file on every press kept it for a second and more; the bound leaves a loaded machine's
    // scheduling room below that.
    EXPECT_LT(watch.longestBlockMs(), 250);
    EXPECT_EQ(renameprobe::timesRenamedOnto(settingsFile), 1) << "one save, after the last press";
    // One run for the first press, which took its value (0.9) before the tool started, and one for
    // all that came while it ran, with the last value; each asks for the outputs first.
    QFile calls(dir + "/calls");
    ASSERT_TRUE(calls.open(QIODevice::ReadOnly));
    std::vector<std::string> runs;
    for (QByteArray const& run : calls.readAll().trimmed().split('\n'))
        runs.push_back(run.toStdString());
    EXPECT_EQ(runs, (std::vector<std::string>{"listing", "--output HDMI-1 --brightness 0.900000", "listing",
                                              "--output HDMI-1 --brightness 0.900000"}));
}

// A step still waiting for its save when the module goes is written all the same.
TEST_F(HardwareButtonsTest, AStepWaitingForItsSaveIsWrittenWhenTheDevicesGo)
{
    ecs.setSetting(Ecs::SYSTEM_DISPLAY_PALETTE, 0, false);
    ecs.setSetting(Ecs::SYSTEM_DISPLAY_BRIGHT_DAY, 1.0, true);
    {
        ExternalDevices leaving(nullptr);
        leaving.setButtonTargets({[this] { return &ecs; }, [] {}, [] {}});
        leaving.onReceivedSignalFromExternalButton("BRIGHT_UP");
    }
    EXPECT_EQ(savedDay(), 1.1);
}

} // namespace
