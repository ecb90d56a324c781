#pragma once
// The screen scaling file "graphic.json": the screen's dots per inch and the operator's screen
// factor. A value outside the range that the interface can use is brought into it with a
// warning: a factor of hundreds or a dpi of billions would make every picture of the window
// larger than the machine's memory.

#include <QByteArray>
#include <QString>

namespace velmora::ecs::gui {

struct ScreenScaling {
    double dpi = 85.0;
    double screenFactor = 0.8;
};

// The range of the "Scaling factor" box on the interface page.
inline constexpr double kMinScreenFactor = 0.5;
inline constexpr double kMaxScreenFactor = 2.5;
// From old projectors to the densest panels made for consoles.
inline constexpr int kMinDpi = 40;
inline constexpr int kMaxDpi = 600;

// Reads the file's bytes (cut at the first zero byte). A dpi that is missing, not whole or not
// above 1 and a factor that is missing or not above 0 take the defaults; other values outside
// their ranges are clamped, with a warning naming the file and the value.
ScreenScaling readScreenScaling(QByteArray bytes, QString const& fileName, ScreenScaling const& defaults);

// The factor within its range; a factor outside it is logged as coming from origin.
double boundedScreenFactor(double factor, QString const& origin);

} // namespace velmora::ecs::gui
