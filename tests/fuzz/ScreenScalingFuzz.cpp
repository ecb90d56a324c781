// The screen scaling file "graphic.json".

#include "FuzzSupport.h"

#include "gui/ScreenScaling.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    using namespace velmora::ecs::gui;
    fuzzsupport::initialize();
    QByteArray const bytes(reinterpret_cast<char const*>(data), static_cast<int>(size));
    ScreenScaling const scaling = readScreenScaling(bytes, "graphic.json", {85.0, 0.8});
    // Whatever the file says, the window gets a size that fits in memory.
    bool const fits = scaling.dpi >= kMinDpi && scaling.dpi <= kMaxDpi
        && scaling.screenFactor >= kMinScreenFactor && scaling.screenFactor <= kMaxScreenFactor;
    if (!fits)
        std::abort();
    return 0;
}
