// The catalogue "CATALOG.031" of an exchange set on removable media, read by the stand-in chart
// engine's ISO 8211 reader when a medium is scanned. Format controls may nest repeats; whatever
// they say, the reader holds no more subfields than the fields can carry.

#include "FuzzSupport.h"

#include "SimIso8211.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    fuzzsupport::initialize();
    QByteArray const bytes(reinterpret_cast<char const*>(data), static_cast<int>(size));
    QString error;
    auto const entries = sim::iso8211::readCatalogue(bytes, error);
    if (!entries && error.isEmpty())
        std::abort(); // a refusal always says why
    if (entries && entries->empty())
        std::abort(); // a catalogue read lists something
    return 0;
}
