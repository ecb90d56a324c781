#pragma once
// The NAVTEX receiver module: the store of the received messages and of the reception filters.

#include <velmora/interface_manager/IBaseInterface.h>

#include <QGeoCoordinate>

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace velmora {

// Reception frequency of a message.
enum NavtexMessageFrequency : std::int32_t {
    NotOverAir = 0,
    Frequency490kHz = 1,
    Frequency518kHz = 2,
    Frequency4209_5kHz = 3,
};

// One stored message as listed.
struct NavtexMessageHeader {
    std::uint32_t index = 0;     // the message's key in the store
    std::string code;            // UTF-8: transmitter, subject, two-digit serial number ("KA07")
    std::int32_t frequency = 0;  // a NavtexMessageFrequency
    std::int64_t dateTime = 0;   // seconds since 1970-01-01 (UTC)
    bool valid = false;
    bool unread = true;
};

struct NavtexMessage : NavtexMessageHeader {
    std::string body;            // UTF-8 message text
};

// The reception filter of one frequency: the accepted transmitter identities and subjects.
struct NavtexFilter {
    std::list<char> transmitters;
    std::list<char> subjects;
};

// All operations are synchronous and may be called from any thread.
class INavtex {
public:
    virtual ~INavtex() = default;
    // Fills the list with the headers of every stored message.
    virtual bool getHeaders(std::vector<NavtexMessageHeader>& headers) = 0;
    virtual bool getMessage(std::uint32_t index, NavtexMessage& message) = 0;
    virtual bool markAsRead(std::uint32_t index) = 0;
    virtual bool deleteMessage(std::uint32_t index) = 0;
    virtual bool getFilter(int frequency, NavtexFilter& filter) = 0;
    virtual bool setFilter(int frequency, NavtexFilter const& filter) = 0;
    // Appends the positions recognised in the text, in the order in which they stand.
    virtual bool parseCoordinates(std::string const& text, std::vector<QGeoCoordinate>& coordinates) = 0;
};

} // namespace velmora

class INavtexPlugin : public ISharedInterface {
public:
    virtual std::weak_ptr<velmora::INavtex> getNavtex() = 0;
};
