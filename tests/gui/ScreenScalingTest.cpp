// The screen scaling file: defaults for missing values, and values outside the usable range
// clamped with a warning that names the file and the value.

#include "gui/ScreenScaling.h"

#include <CapturingLogger.h>

namespace {

using velmora::ecs::gui::readScreenScaling;
using velmora::ecs::gui::ScreenScaling;

// Captures the logger, so each case can check what readScreenScaling warned.
class ScreenScalingTest : public CapturedLogTest {};

TEST_F(ScreenScalingTest, ValuesOutOfRangeAreClampedWithAWarning)
{
    struct Case {
        QByteArray content;
        double dpi;
        double screenFactor;
        char const* warning; // empty: no warning
    } const cases[] = {
        {R"({"dpi": 96, "screenFactor": 1.25})", 96, 1.25, ""},
        {R"({"dpi": 40, "screenFactor": 0.5})", 40, 0.5, ""},
        {R"({"dpi": 600, "screenFactor": 2.5})", 600, 2.5, ""},
        {R"({"dpi": 0, "screenFactor": 0})", 85, 0.8, ""},          // missing values
        {R"({"dpi": "96", "screenFactor": "1"})", 85, 0.8, ""},     // not numbers
        {R"({"dpi": 85, "screenFactor": 1000})", 85, 2.5, "screenFactor 1000"},
        {R"({"dpi": 85, "screenFactor": 200})", 85, 2.5, "screenFactor 200"},
        {R"({"dpi": 85, "screenFactor": 0.1})", 85, 0.5, "screenFactor 0.1"},
        {R"({"dpi": 85, "screenFactor": 1e308})", 85, 2.5, "screenFactor 1e+308"},
        {R"({"dpi": 2e9, "screenFactor": 1})", 600, 1, "dpi 2000000000"},
        {R"({"dpi": 2, "screenFactor": 1})", 40, 1, "dpi 2"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.content.toStdString());
        // Capture restarts for each case, so a warning from one case cannot satisfy the next.
        restartCapture();
        ScreenScaling const scaling = readScreenScaling(c.content, "/var/graphic.json", {85.0, 0.8});
        EXPECT_DOUBLE_EQ(scaling.dpi, c.dpi);
        EXPECT_DOUBLE_EQ(scaling.screenFactor, c.screenFactor);
        if (*c.warning) {
            EXPECT_TRUE(m_log->contains(velmora::logger::WARNING, "/var/graphic.json: " + std::string(c.warning)));
        } else {
            EXPECT_TRUE(m_log->lines().empty());
        }
    }
}

} // namespace
