// The radio station's targets file ("uswTargets.json"), as a damaged or hostile disk may hold it.

#include "FuzzSupport.h"

#include "sensors/UswRadioStationHandler.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    fuzzsupport::initialize();
    QByteArray const content(reinterpret_cast<char const*>(data), static_cast<int>(size));
    for (auto const& record : UswRadioStationHandler::parseTargets(content)) {
        // Only MMSIs of at most nine digits and times from the epoch on come through.
        if (record->mmsi > 999'999'999u || record->updateTime < 0)
            std::abort();
    }
    return 0;
}
