// The console's hardware buttons: the power button asks for the shut-down dialog, the brightness
// buttons step the current palette's brightness within its bounds and apply it.

#include "core/Resources.h"
#include "sensors/ExternalDevices.h"
#include "settings/EcsSettings.h"

#include <TestSupport.h>

#include <QFile>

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

} // namespace
