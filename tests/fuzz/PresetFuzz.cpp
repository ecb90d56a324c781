// A chart display preset of the operator's presets folder.

#include "FuzzSupport.h"

#include "settings/ChartPresets.h"

#include <QDir>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    fuzzsupport::initialize();
    QString const folder = fuzzsupport::freshFolder();
    QDir().mkpath(folder + "/standard");
    // The input becomes the user preset "Night watch", with an empty standard folder beside it. A
    // preset that reads is saved again as "Copy", so writing must cope with anything the reader
    // accepts.
    fuzzsupport::writeFile(folder + "/user/Night watch.json", data, size);
    velmora::ecs::settings::ChartPresets presets(folder + "/user/", folder + "/standard");
    presets.readList();
    QJsonDocument doc;
    if (presets.read("Night watch", doc))
        presets.write("Copy", doc);
    return 0;
}
