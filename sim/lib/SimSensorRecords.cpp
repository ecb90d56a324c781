// The sensor manager's own serialised form of the three records that the module also creates.
// The module carries its own serialisation of them; a program that links the module's code (the
// test programs) takes that one, hence these definitions are weak and stay in a file (an archive
// member) of their own: the linker takes this member only where the module's code is not linked.

#include <velmora/sensors/SensorRecords.h>

namespace velmora::sensors {

[[gnu::weak]] std::string GnssDatumData::serialize() const { return sentence; }
[[gnu::weak]] std::string CompassHeading::serialize() const { return sentence; }
[[gnu::weak]] std::string SpeedTroughWater::serialize() const { return sentence; }

} // namespace velmora::sensors
