/*
 * Writes the failure texts of the logbook layer lookups to the error log.
 */
#include "LogbookChart.h"
#include "core/Log.h"

using namespace velmora::logger;

namespace velmora::ecs::gui {

void logMissingLayer(char const* text)
{
    ECS_LOG_ERROR(ERROR) << text;
}

} // namespace velmora::ecs::gui
