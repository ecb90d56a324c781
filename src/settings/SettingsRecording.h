#pragma once
// What the settings owner passes on to the logbook's settings records (SettingsRecords, which
// reads components above the settings and so is created by the composition root, as a child of
// the settings owner).
//
// Threads: GUI thread only.

namespace velmora::ecs::settings {

class SettingsRecording {
public:
    // Writes a changed-settings record.
    virtual void onSettingsChanged() = 0;
    // Writes an actual-settings record and plans the next daily one.
    virtual void onPlannedSettingsLogging() = 0;

protected:
    ~SettingsRecording() = default;
};

} // namespace velmora::ecs::settings
