#pragma once
// The product family's NMEA sentence records for the sentences a station sends: voyage static
// data (VSD), ship static data (SSD), general event (EVE), addressed (ABM) and broadcast (BBM)
// binary messages, route transfer report (RRT). Each record holds its fields; serialize() writes one IEC 61162-1 sentence
// with its checksum, without the closing CR LF, or the empty text when a field is out of range.
// Text fields escape the reserved characters as "^" and two hex digits.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace kalvrin::nmea {

class NmeaDataBase {
public:
    virtual ~NmeaDataBase() = default;
    // The start delimiter and the talker identifier, for example "$EC" or "!AI".
    std::string talker;

    virtual std::string serialize() const = 0;

    // The longest sentence IEC 61162-1 allows, delimiter to checksum, without CR LF.
    static constexpr std::size_t kMaxSentenceLength = 79;

    // A text field with the reserved characters (CR, LF, $, *, ",", !, \, ^, ~, DEL and every
    // other control character) written as "^" and two hex digits.
    static std::string escape(std::string const& text)
    {
        std::string result;
        result.reserve(text.size());
        for (char const c : text) {
            auto const byte = static_cast<unsigned char>(c);
            bool const reserved = byte < 0x20 || byte == 0x7F || c == '$' || c == '*' || c == ',' ||
                                  c == '!' || c == '\\' || c == '^' || c == '~';
            if (!reserved) {
                result += c;
                continue;
            }
            char hex[4];
            std::snprintf(hex, sizeof hex, "^%02X", byte);
            result += hex;
        }
        return result;
    }

    // Number with a fixed count of decimals; the empty field for a value that is not a number.
    static std::string decimal(double value, int decimals)
    {
        if (!std::isfinite(value))
            return {};
        char text[64];
        std::snprintf(text, sizeof text, "%.*f", decimals, value);
        return text;
    }

protected:
    // The sentence from the talker field and the sentence formatter; empty without a valid
    // talker ("$" or "!" and two characters).
    std::string compose(char const* formatter, std::vector<std::string> const& fields) const
    {
        if (talker.size() != 3 || (talker[0] != '$' && talker[0] != '!'))
            return {};
        std::string sentence = talker + formatter;
        for (std::string const& field : fields)
            sentence += ',' + field;
        unsigned char checksum = 0;
        for (std::size_t i = 1; i < sentence.size(); ++i)
            checksum ^= static_cast<unsigned char>(sentence[i]);
        char tail[4];
        std::snprintf(tail, sizeof tail, "*%02X", checksum);
        sentence += tail;
        return sentence.size() > kMaxSentenceLength ? std::string() : sentence;
    }
};

namespace data {

// Voyage static data of own ship for the AIS.
class NmeaVSD : public NmeaDataBase {
public:
    int shipType = 0;               // type of ship and cargo, 0 to 255
    double draught = 0.0;           // maximum present static draught, metres (0 to 25.5)
    int personsOnBoard = 0;         // 0 to 8191
    std::string destination;        // up to 20 characters
    std::string etaTime;            // "hhmmss.ss", empty when unknown
    int etaDay = 0;                 // 1 to 31, 0 unknown
    int etaMonth = 0;               // 1 to 12, 0 unknown
    int navigationalStatus = 15;    // 0 to 15
    int regionalFlags = 0;          // 0 to 15

    std::string serialize() const override
    {
        bool const valid = shipType >= 0 && shipType <= 255 && draught >= 0.0 && draught <= 25.5 &&
                           personsOnBoard >= 0 && personsOnBoard <= 8191 && etaDay >= 0 && etaDay <= 31 &&
                           etaMonth >= 0 && etaMonth <= 12 && navigationalStatus >= 0 &&
                           navigationalStatus <= 15 && regionalFlags >= 0 && regionalFlags <= 15;
        if (!valid)
            return {};
        return compose("VSD", {std::to_string(shipType), decimal(draught, 1), std::to_string(personsOnBoard),
                               escape(destination), escape(etaTime), std::to_string(etaDay),
                               std::to_string(etaMonth), std::to_string(navigationalStatus),
                               std::to_string(regionalFlags)});
    }
};

// Ship static data of own ship for the AIS.
class NmeaSSD : public NmeaDataBase {
public:
    std::string callSign;           // up to 7 characters
    std::string name;               // up to 20 characters
    int a = 0;                      // reference point to bow, metres (0 to 511)
    int b = 0;                      // to stern (0 to 511)
    int c = 0;                      // to port (0 to 63)
    int d = 0;                      // to starboard (0 to 63)
    char dte = '1';                 // '0' data terminal available, '1' not
    std::string sourceIdentifier;   // the talker of the source

    std::string serialize() const override
    {
        bool const valid = a >= 0 && a <= 511 && b >= 0 && b <= 511 && c >= 0 && c <= 63 && d >= 0 && d <= 63 &&
                           (dte == '0' || dte == '1');
        if (!valid)
            return {};
        return compose("SSD", {escape(callSign), escape(name), std::to_string(a), std::to_string(b),
                               std::to_string(c), std::to_string(d), std::string(1, dte),
                               escape(sourceIdentifier)});
    }
};

// A general event, for example an operator action for the watch alarm.
class NmeaEVE : public NmeaDataBase {
public:
    std::string time;               // UTC "hhmmss.ss"
    std::string tagCode;
    std::string description;

    void setTime(std::chrono::system_clock::time_point const& when)
    {
        using namespace std::chrono;
        std::time_t const seconds = system_clock::to_time_t(when);
        std::tm utc{};
        gmtime_r(&seconds, &utc);
        auto const hundredths =
            duration_cast<milliseconds>(when.time_since_epoch()).count() % 1000 / 10;
        char text[16];
        std::snprintf(text, sizeof text, "%02d%02d%02d.%02d", utc.tm_hour, utc.tm_min, utc.tm_sec,
                      int(hundredths < 0 ? 0 : hundredths));
        time = text;
    }

    std::string serialize() const override
    {
        return compose("EVE", {time, escape(tagCode), escape(description)});
    }
};

// Base of the binary message records: the sequential message identifier, 0 to 9 in turn, given
// when a record is made.
class NmeaBinaryMessage : public NmeaDataBase {
public:
    unsigned char sequentialId = nextSequentialId();
    int channel = 0;                // 0 no preference, 1 A, 2 B, 3 both
    int messageId = 0;
    std::string text;               // the text to encapsulate, in the six-bit character set

    // The text as six-bit armoured data (one symbol per character, so no fill bits); empty when
    // a character lies outside the six-bit character set.
    static std::string armour(std::string const& text)
    {
        std::string result;
        result.reserve(text.size());
        for (char c : text) {
            if (c >= 'a' && c <= 'z')
                c = char(c - 'a' + 'A');
            auto const byte = static_cast<unsigned char>(c);
            if (byte < 0x20 || byte > 0x5F)
                return {};
            int const symbol = byte >= 0x40 ? byte - 0x40 : byte;
            result += char(symbol < 40 ? symbol + 48 : symbol + 56);
        }
        return result;
    }

protected:
    static unsigned char nextSequentialId()
    {
        static std::atomic<unsigned> counter{0};
        return static_cast<unsigned char>(counter.fetch_add(1) % 10);
    }
    bool validChannel() const { return channel >= 0 && channel <= 3; }
};

// An addressed binary or safety-related message (message 6 or 12) to one MMSI.
class NmeaABM : public NmeaBinaryMessage {
public:
    unsigned int mmsi = 0;
    // Set when `text` is armoured data already; else the text is armoured here.
    bool encapsulated = false;

    std::string serialize() const override
    {
        std::string const data = encapsulated ? escape(text) : armour(text);
        if (!validChannel() || (messageId != 6 && messageId != 12 && messageId != 25 && messageId != 70) ||
            mmsi > 999999999 || data.empty())
            return {};
        return compose("ABM", {"1", "1", std::to_string(sequentialId), std::to_string(mmsi),
                               std::to_string(channel), std::to_string(messageId), data, "0"});
    }
};

// A broadcast binary or safety-related message (message 8 or 14).
class NmeaBBM : public NmeaBinaryMessage {
public:
    std::string serialize() const override
    {
        std::string const data = armour(text);
        if (!validChannel() || (messageId != 8 && messageId != 14 && messageId != 25 && messageId != 26 &&
                                messageId != 70 && messageId != 71) ||
            data.empty())
            return {};
        return compose("BBM", {"1", "1", std::to_string(sequentialId), std::to_string(channel),
                               std::to_string(messageId), data, "0"});
    }
};

// Route transfer report: announces a route file sent to another station, or answers one.
// Fields: route status, transfer status, intended application status, route name, route version,
// current waypoint; a letter left 0 is an empty field.
class NmeaRRT : public NmeaDataBase {
public:
    enum IntendedAppStatus : char {
        NotSet = 0,
        Pending = 'P',     // waits for the operator
        Accepted = 'A',    // imported
        NotAccepted = 'N', // could not be imported
        Rejected = 'V',    // refused by the operator
    };

    char routeStatus = 0;    // 'M' the monitored route, 'A' an alternative one
    char transferStatus = 0; // 'A' transferred, 'E' failed
    IntendedAppStatus intendedAppStatus = NotSet;
    std::string routeName;
    std::string routeVersion;
    std::string currentWaypoint;

    std::string serialize() const override
    {
        return compose("RRT", {letter(routeStatus), letter(transferStatus), letter(intendedAppStatus),
                               escape(routeName), escape(routeVersion), escape(currentWaypoint)});
    }

private:
    static std::string letter(char c) { return c == 0 ? std::string() : escape(std::string(1, c)); }
};

} // namespace data

} // namespace kalvrin::nmea
