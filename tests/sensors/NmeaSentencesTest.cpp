// The NMEA sentence records the station sends: fields in order, checksum, escaped text fields,
// range checks and the sequential message identifiers.

#include <kalvrin/nmea/NmeaData.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

namespace {

using namespace kalvrin::nmea::data;

// The checksum a sentence carries, and the one its body gives.
bool checksumValid(std::string const& sentence)
{
    // The checksum is the two-digit hex text after the last '*', and it must end the string. A
    // missing '*' fails the check, and so does a line ending after the digits.
    auto const star = sentence.rfind('*');
    if (star == std::string::npos || star + 3 != sentence.size())
        return false;
    // XOR of every byte after the leading '$' or '!' up to the '*', with neither end included. An
    // empty body gives 0, which is written "00".
    unsigned char sum = 0;
    for (std::size_t i = 1; i < star; ++i)
        sum ^= static_cast<unsigned char>(sentence[i]);
    char expected[3];
    // Upper-case hex, padded to two digits, so a sum of 0x0A must read "0A". The buffer holds the
    // two digits and the terminator.
    std::snprintf(expected, sizeof expected, "%02X", sum);
    return sentence.substr(star + 1) == expected;
}

std::vector<std::string> fields(std::string const& sentence)
{
    std::vector<std::string> result;
    // Cuts at the last '*' (the whole string when there is none), then splits on commas. getline
    // drops a trailing empty field, so "a,b," gives two fields, not three.
    std::istringstream in(sentence.substr(0, sentence.rfind('*')));
    for (std::string field; std::getline(in, field, ',');)
        result.push_back(field);
    return result;
}

TEST(NmeaSentences, VoyageStaticData)
{
    NmeaVSD vsd;
    vsd.talker = "$EC";
    vsd.shipType = 70;
    vsd.draught = 3.5;
    vsd.personsOnBoard = 12;
    vsd.destination = "VELMHOLM";
    vsd.etaTime = "143000.00";
    vsd.etaDay = 9;
    vsd.etaMonth = 12;
    vsd.navigationalStatus = 0;
    std::string const sentence = vsd.serialize();
    EXPECT_TRUE(checksumValid(sentence)) << sentence;
    EXPECT_EQ(fields(sentence), (std::vector<std::string>{"$ECVSD", "70", "3.5", "12", "VELMHOLM", "143000.00",
                                                          "9", "12", "0", "0"}));
}

TEST(NmeaSentences, ShipStaticDataEscapesReservedCharacters)
{
    NmeaSSD ssd;
    ssd.talker = "$EC";
    ssd.callSign = "LA*12";
    ssd.name = "NORTH, STAR^2";
    ssd.a = 13;
    ssd.b = 30;
    ssd.c = 5;
    ssd.d = 0;
    ssd.sourceIdentifier = "EC";
    std::string const sentence = ssd.serialize();
    EXPECT_TRUE(checksumValid(sentence)) << sentence;
    // Reserved characters go out as '^' and their two hex digits: '*' becomes ^2A, ',' becomes ^2C
    // and '^' itself becomes ^5E. The escaped text therefore never splits a field or ends the body
    // early.
    EXPECT_EQ(fields(sentence), (std::vector<std::string>{"$ECSSD", "LA^2A12", "NORTH^2C STAR^5E2", "13", "30",
                                                          "5", "0", "1", "EC"}));
}

TEST(NmeaSentences, GeneralEventCarriesTheUtcTime)
{
    NmeaEVE eve;
    eve.talker = "$EC";
    // 2026-12-09 12:56:35.123 UTC
    eve.setTime(std::chrono::system_clock::time_point(std::chrono::milliseconds(1796820995123LL)));
    eve.tagCode = "ECDIS";
    eve.description = "OPERATOR ACTION";
    std::string const sentence = eve.serialize();
    EXPECT_TRUE(checksumValid(sentence)) << sentence;
    EXPECT_EQ(fields(sentence), (std::vector<std::string>{"$ECEVE", "125635.12", "ECDIS", "OPERATOR ACTION"}));
}

TEST(NmeaSentences, OutOfRangeFieldsOrTalkerGiveNoSentence)
{
    NmeaVSD vsd;
    vsd.talker = "$EC";
    // With only the talker set, the defaults are in range and a sentence comes out. Each later
    // change makes one field or the talker invalid, and the result empty.
    EXPECT_FALSE(vsd.serialize().empty());
    vsd.draught = 30.0;
    EXPECT_TRUE(vsd.serialize().empty());

    NmeaSSD ssd;
    // A talker without its leading '$' is refused.
    ssd.talker = "EC";
    EXPECT_TRUE(ssd.serialize().empty());
    ssd.talker = "$EC";
    ssd.c = 64;
    EXPECT_TRUE(ssd.serialize().empty());

    NmeaEVE eve;
    eve.talker = "$EC";
    eve.description = std::string(80, 'A');
    EXPECT_TRUE(eve.serialize().empty()) << "longer than a sentence may be";
}

TEST(NmeaSentences, BinaryMessagesArmourTheirTextAndNumberThemInTurn)
{
    NmeaABM abm;
    abm.talker = "!EC";
    abm.channel = 1;
    abm.messageId = 12;
    abm.mmsi = 211000001;
    abm.text = "ok";
    std::string const addressed = abm.serialize();
    EXPECT_TRUE(checksumValid(addressed)) << addressed;
    // The expected list reads sequentialId back from the object, so the test holds whatever value
    // the shared counter had reached.
    EXPECT_EQ(fields(addressed), (std::vector<std::string>{"!ECABM", "1", "1", std::to_string(abm.sequentialId),
                                                           "211000001", "1", "12", "?;", "0"}));

    NmeaBBM bbm;
    bbm.talker = "!EC";
    bbm.messageId = 14;
    bbm.text = "SAFETY";
    // A new message takes the identifier after the previous one, across ABM and BBM alike,
    // wrapping from 9 to 0.
    EXPECT_EQ(bbm.sequentialId, (abm.sequentialId + 1) % 10);
    std::string const broadcast = bbm.serialize();
    EXPECT_TRUE(checksumValid(broadcast)) << broadcast;
    EXPECT_EQ(fields(broadcast)[5], "14");
    EXPECT_EQ(fields(broadcast)[6], "C165DI");

    bbm.text = "{}";
    EXPECT_TRUE(bbm.serialize().empty()) << "outside the six-bit character set";
    bbm.text = "OK";
    bbm.messageId = 6;
    EXPECT_TRUE(bbm.serialize().empty()) << "message 6 is addressed";
}

} // namespace
