// The operator's shortcuts file "shortcuts.json" (and shortcut sets imported from media).

#include "FuzzSupport.h"

#include "gui/ShortcutsConfig.h"

#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    fuzzsupport::initialize();
    // The bytes reach the reader unchanged, including NUL bytes and invalid UTF-8.
    std::istringstream stream(std::string(reinterpret_cast<char const*>(data), size));
    velmora::ecs::gui::ShortcutsConfig config;
    std::string error;
    // Only a config that reads is serialized again; the written text and any error are discarded.
    if (velmora::ecs::gui::readShortcutsConfig(stream, config, error)) {
        std::ostringstream written;
        velmora::ecs::serialize::to_json(config, written, error);
    }
    return 0;
}
