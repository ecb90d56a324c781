#pragma once
// The main scene's layers that draw logbook records. Not ILayers: the layer object implements
// both, and is reached from getLayer's ILayer by a cross-cast.
//
// Picking reports what they draw as chart objects: a track point as kind 1, class 58006, whose
// attribute 56001 is a list starting with the point's index among the positioned points; an alarm
// symbol as kind 1000, class 100010, whose attribute 56001 is a list starting with its index in
// the list given; an event mark as kind 1, class 8197, with its number (56102), name (116) and
// description (158).

#include <velmora/logbook/LogRecords.h>

#include <vector>

// Layer 4: the sailed track, optionally with a time mark at each point.
class ILogbookTrackLayer {
public:
    virtual ~ILogbookTrackLayer() = default;
    // Replaces the track; records without both coordinates are left out. An empty list clears it.
    virtual bool setTrack(std::vector<LogRecordTrack> const& points, bool timeMarks) = 0;
};

// Layer 5: the logged alarms at their positions.
class IAlertsLayer {
public:
    virtual ~IAlertsLayer() = default;
    // Replaces the symbols; alarms without a position are left out. An empty list clears them.
    virtual bool setAlarms(std::vector<LogRecordAlarm> const& alarms) = 0;
};

// Layer 7: the event marks.
class IEventMarksLayer {
public:
    virtual ~IEventMarksLayer() = default;
    virtual bool addMark(LogRecordOperationalMark const& mark) = 0;
    // Replaces all marks; an empty list clears them.
    virtual bool setMarks(std::vector<LogRecordOperationalMark> const& marks) = 0;
    // Renames and redescribes the mark of that number.
    virtual bool updateMark(LogRecordOperationalMark const& mark) = 0;
    // Takes off the mark of that number and time.
    virtual bool removeMark(LogRecordOperationalMark const& mark) = 0;
};
