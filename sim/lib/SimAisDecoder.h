#pragma once
// The stand-in AIS receiver's decoder: AIVDM/AIVDO sentences to the reports of the vessels and
// stations heard (message types 1, 2, 3 and 27 position reports of class A, 18 and 19 of class
// B, 5 and 24 static data, 21 aid-to-navigation reports). Multi-part messages are joined by sequence id and channel; the
// six-bit payload is read with its fill bits. Not thread-safe: its owner guards it.

#include <QGeoCoordinate>
#include <QString>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sim::ais {

// What one message told of a station; a field the message does not carry, or carries as "not
// available", is empty.
struct Report {
    int messageType = 0;
    unsigned mmsi = 0;
    QGeoCoordinate position;
    std::optional<double> course;  // over ground, degrees
    std::optional<double> speed;   // over ground, knots
    std::optional<int> heading;    // true, degrees
    std::optional<int> navigationalStatus;
    std::optional<int> shipType;
    std::optional<unsigned> imo;
    std::optional<QString> name;
    std::optional<QString> callSign;
    std::optional<QString> destination;
    std::optional<double> draught; // metres
    // Metres from the reference point to bow, stern, port and starboard.
    std::optional<int> toBow, toStern, toPort, toStarboard;

    // An aid to navigation's report (type 21): whether the aid is virtual.
    bool virtualAid = false;

    // Class B equipment (types 18, 19 and 24).
    bool classB() const { return messageType == 18 || messageType == 19 || messageType == 24; }
    bool aidToNavigation() const { return messageType == 21; }
};

class Decoder {
public:
    enum class Outcome {
        Decoded,     // `report` holds the message
        Pending,     // a part of a multi-part message was kept
        Unsupported, // a sound message of a type the receiver does not follow
        Rejected,    // `reason` says what is wrong
    };

    // One sentence, with or without its checksum and line end.
    Outcome add(std::string const& sentence, Report& report, QString& reason);

private:
    struct Parts {
        int count = 0;
        std::vector<std::string> payloads;
    };
    Outcome decodePayload(std::string const& payload, int fillBits, Report& report, QString& reason) const;

    // Unfinished multi-part messages by sequence id and channel.
    std::map<std::pair<std::string, std::string>, Parts> m_pending;
};

} // namespace sim::ais
