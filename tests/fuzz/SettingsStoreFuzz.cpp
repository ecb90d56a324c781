// The settings files of the current configuration: the first byte picks the store, the rest is
// its file.

#include "FuzzSupport.h"

#include "settings/ChartSettings.h"
#include "settings/CommonData.h"
#include "settings/EchoSettings.h"
#include "settings/EcsSettings.h"
#include "settings/GroundingCheckSettings.h"
#include "settings/SensorSettings.h"
#include "settings/TargetsSettings.h"
#include "settings/VesselSettings.h"

#include <memory>

namespace {

using namespace velmora::ecs::settings;

// Selects the store by the first byte modulo 8. For example, 0x0B gives 11 % 8 = 3, which is
// GroundingCheckSettings. Bytes 7, 15, 23 and so on reach the default branch, which is
// ChartSettings.
std::unique_ptr<SettingsStore> makeStore(std::uint8_t pick, QString const& folder)
{
    switch (pick % 8) {
    case 0: return std::make_unique<EcsSettings>(folder, nullptr);
    case 1: return std::make_unique<CommonData>(folder, nullptr);
    case 2: return std::make_unique<VesselSettings>(folder, nullptr);
    case 3: return std::make_unique<GroundingCheckSettings>(folder, nullptr);
    case 4: return std::make_unique<EchoSettings>(folder, nullptr);
    case 5: return std::make_unique<TargetsSettings>(folder, nullptr);
    case 6: return std::make_unique<SensorSettings>(folder, nullptr);
    // ChartSettings also takes a second folder; because the folder already ends in a slash, this
    // names its "shared/" subfolder.
    default: return std::make_unique<ChartSettings>(folder, folder + "shared/", nullptr);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    // An empty input has no byte to choose a store with, so it is skipped before any setup.
    if (size == 0)
        return 0;
    fuzzsupport::initialize();
    QString const folder = fuzzsupport::freshFolder() + "/";
    std::unique_ptr<SettingsStore> store = makeStore(data[0], folder);
    // The store names its own file, so the remaining bytes land exactly where that store loads
    // from.
    fuzzsupport::writeFile(store->filePath(), data + 1, size - 1);
    // values() runs only after a successful load, reading back whatever was parsed.
    if (store->loadSettings())
        store->values();
    return 0;
}
