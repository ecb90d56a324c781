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

// One level reading of a post.
struct WaterMark {
    std::int64_t time = 0; // seconds since the epoch
    double level = 0;
};

// The readings of one post (event 8), oldest first: the last mark is the current level.
struct WaterMarkInfo {
    std::wstring postId;
    std::uint32_t time = 0; // time of the data, seconds since the epoch
    std::vector<WaterMark> marks;
};

// Connection state of the data source (event 9).
enum class Status : std::int32_t {
    Connected = 0,
    Broken = 1,
    WrongParameters = 2,
    WrongAddress = 3,
    Timeout = 4,
    Error = 5,
};
