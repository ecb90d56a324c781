// An S-57 update file (".001", ".002", …) of an exchange set on removable media: the stand-in chart
// engine reads its DSID record (cell name, edition, update number) before it installs it, and the
// update writer reads a base cell's records and layouts the same way.

#include "FuzzSupport.h"

#include "SimS57Update.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    fuzzsupport::initialize();
    QByteArray const bytes(reinterpret_cast<char const*>(data), static_cast<int>(size));
    QString error;
    auto const identity = sim::readS57FileIdentity(bytes, error);
    if (!identity && error.isEmpty())
        std::abort(); // a refusal always says why
    sim::S57UpdateWriter writer;
    if (!writer.open(bytes, error) && error.isEmpty())
        std::abort();
    return 0;
}
