#pragma once
// The logbook tables that exist, made for the logbook facade with their collaborators.

#include "LogbookModel.h"

namespace velmora::ecs::settings {
class CommonData;
}

namespace velmora::ecs::gui {

class TooltipController;

// The track, alarms, event marks, chart cells, settings history and raw sentences tables; null
// for the other kinds. `commonData` keeps the track's and the sentences' column choice,
// `tooltips` gives the settings rows' tooltips.
LogbookModel::TableFactory logbookTables(settings::CommonData* commonData, TooltipController const* tooltips);

} // namespace velmora::ecs::gui
