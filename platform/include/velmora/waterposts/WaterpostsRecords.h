#pragma once
// The water-level data source's records (events 6 to 10).

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

// Access to the water-level data source (event 6).
struct Credentials {
    QString address;
    QString login;
    QString password;
};

// One water-level gauge post (element of event 7).
struct WaterPost {
    std::wstring id;
    std::wstring name;
    double latitude = 0;
    double longitude = 0;
    double altitude = 0;
};

using WaterMark = double;

// The readings of one post (event 8); the last mark is the current level.
struct WaterMarkInfo {
    std::wstring postId;
    double reference = 0;
    std::int64_t time = 0; // seconds since the epoch
    std::int32_t count = 0;
    std::vector<WaterMark> marks;
};

// Connection state of the data source (event 9).
enum class Status : std::int32_t { Disconnected = 0, Connecting = 1, Connected = 2, Error = 3 };
