// Lines of an NMEA 0183 capture or of the events file's sensor data, as the stand-in sensors decode
// them: one line at a time. A line that is taken holds only values a sensor can measure.

#include "FuzzSupport.h"

#include "NmeaReplay.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

using namespace velmora::sensors;

bool possible(SensorDataEvent const& event)
{
    SensorData const* data = event.data.get();
    if (!data || data->sentence.size() > 82)
        return false;
    if (auto const* fix = dynamic_cast<GnssLatLon const*>(data))
        return std::abs(fix->latitude) <= 90.0 && std::abs(fix->longitude) <= 180.0;
    if (auto const* motion = dynamic_cast<GnssCogSog const*>(data))
        return motion->sog >= 0.0f && motion->sog <= 102.2f
            && ((motion->cog >= 0.0f && motion->cog <= 360.0f) || motion->cog == float(kNoCourse));
    if (auto const* heading = dynamic_cast<CompassHeading const*>(data))
        return heading->heading >= 0.0 && heading->heading <= 360.0;
    if (auto const* speed = dynamic_cast<SpeedTroughWater const*>(data))
        return speed->speed >= 0.0 && speed->speed <= 102.2
            && ((speed->course >= 0.0 && speed->course <= 360.0) || speed->course == kNoCourse);
    if (auto const* rate = dynamic_cast<RateOfTurn const*>(data))
        return std::abs(rate->rate) <= 720.0;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    fuzzsupport::initialize();
    std::string const text(reinterpret_cast<char const*>(data), size);
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        sim::DecodedLine const line = sim::decodeNmeaLine(text.substr(start, end - start));
        if (!line.rejected.empty() && !line.data.empty())
            std::abort(); // a refused line delivers nothing
        for (SensorDataEvent const& event : line.data) {
            if (!possible(event))
                std::abort();
        }
        start = end + 1;
    }
    return 0;
}
