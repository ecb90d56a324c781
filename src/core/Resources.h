#pragma once

namespace velmora::ecs {

// Registers the resource sets "common" and then "Selka"; safe to call more than once.
void registerResources();

} // namespace velmora::ecs
