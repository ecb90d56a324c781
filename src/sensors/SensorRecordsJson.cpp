/*
 * Turns the three sensor records this module creates into JSON text. Each to_json overload builds
 * one object from a record's fields, and each serialize method hands its record to the shared dump
 * template, which calls the matching overload and writes the object out. Any library exception is
 * caught there, so a caller gets either the whole JSON text or an empty string, never a partial
 * one.
 */
#include "SensorRecordsJson.h"

#include "core/Log.h"

namespace velmora::sensors {

namespace {

// Compact, keys in byte order (the object is a sorted map); invalid UTF-8 is an error, which
// gives an empty text and a log line rather than something that is not JSON.
template <typename Record>
std::string dump(Record const& record)
{
    // The to_json call is resolved against the overloads declared in the header for whichever
    // record type dump is instantiated with.
    try {
        nlohmann::json json;
        to_json(json, record);
        // An indent of -1 writes everything on one line; with the strict handler a bad byte in a
        // string field such as sentence throws instead of being replaced.
        return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::strict);
    } catch (nlohmann::json::exception const& error) {
        ECS_LOG_ERROR(logger::ERROR) << "sensor record not serialised: " << error.what();
        return {};
    }
}

} // namespace

void to_json(nlohmann::json& json, GnssDatumData const& data)
{
    // Only the low byte of subdivision is kept, read as signed and widened, so it is written as a
    // number: a byte of 255 becomes -1. altitudeOffset is written as a double whatever its stored
    // type.
    json = nlohmann::json{{"localDatum", data.localDatum},
                          {"subdivision", static_cast<int>(static_cast<signed char>(data.subdivision))},
                          {"latitudeOffset", data.latitudeOffset},
                          {"longitudeOffset", data.longitudeOffset},
                          {"altitudeOffset", static_cast<double>(data.altitudeOffset)},
                          {"referenceDatum", data.referenceDatum},
                          {"sentence", data.sentence}};
}

void to_json(nlohmann::json& json, SpeedTroughWater const& data)
{
    json = nlohmann::json{{"speed", data.speed},
                          {"course", data.course},
                          {"valid", data.valid},
                          {"deltaSpeed", data.deltaSpeed},
                          {"sentence", data.sentence}};
}

void to_json(nlohmann::json& json, CompassHeading const& data)
{
    json = nlohmann::json{{"heading", data.heading},
                          {"isMagnetic", data.isMagnetic},
                          {"deltaHeading", data.deltaHeading},
                          {"modeIndicator", data.modeIndicator},
                          {"sentence", data.sentence}};
}

// Each of the three returns the compact text, or an empty string after a logged error.
std::string GnssDatumData::serialize() const { return dump(*this); }
std::string SpeedTroughWater::serialize() const { return dump(*this); }
std::string CompassHeading::serialize() const { return dump(*this); }

} // namespace velmora::sensors
