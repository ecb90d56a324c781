// AIS sentences from the receiver: one sentence a line, fed in order to one decoder, so that
// multi-part messages are joined and broken across lines; each line also goes to the stand-in
// transponder as the module's VSD and SSD do.

#include "FuzzSupport.h"

#include "SimAisDecoder.h"
#include "SimTransponder.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    fuzzsupport::initialize();
    std::string const text(reinterpret_cast<char const*>(data), size);
    sim::ais::Decoder decoder;
    sim::SimTransponderTarget transponder(257999000, nullptr);
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        sim::ais::Report report;
        QString reason;
        sim::ais::Decoder::Outcome const outcome = decoder.add(text.substr(start, end - start), report, reason);
        if (outcome == sim::ais::Decoder::Outcome::Rejected && reason.isEmpty())
            std::abort(); // a refusal always says why
        if (outcome == sim::ais::Decoder::Outcome::Decoded && report.mmsi == 0)
            std::abort();
        QString transponderReason;
        if (transponder.take(text.substr(start, end - start), transponderReason)
                == sim::SimTransponderTarget::Outcome::Refused
            && transponderReason.isEmpty())
            std::abort();
        start = end + 1;
    }
    return 0;
}
