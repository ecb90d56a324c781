#pragma once
// Sends own ship's voyage and static data (VSD and SSD) to the AIS transponders. The data server
// (with the bridge equipment above this layer) implements it; App::aisReportSender hands it out.
//
// Threads: GUI thread only.

namespace velmora::ecs::vessel {

class AisReportSender {
public:
    // False when the data could not be sent.
    virtual bool sendDataToAis() const = 0;

protected:
    ~AisReportSender() = default;
};

} // namespace velmora::ecs::vessel
