/*
 * Turns a list of binding records into handler objects. It looks each record's handler id up in a
 * fixed table of member-function pointers and calls the build method found there. The table is
 * built once and shared by every builder. Because the pointers name virtual methods, a call
 * through them reaches the override of whichever concrete builder runs construct, so
 * ShortcutTourHandlersBuilder substitutes its own handlers for three ids without touching the
 * table. Each build method hands the whole record to the constructor of the handler it makes.
 */
#include "ShortcutHandlersBuilder.h"

#include "ShortcutHandlers.h"

#include <map>

namespace velmora::ecs::gui {

namespace {

using BuildOperation = std::shared_ptr<ShortcutHandler> (ShortcutHandlersBuilder::*)(ShortcutsConfigItem const&) const;

// Maps each handler type's kId to its build method. The static local is initialised on the first
// call, once even when first calls race, and is only read after that. If two handler types ever
// shared a kId, the map's initializer would keep the first entry and drop the second, and that
// handler type could not be built.
std::map<int, BuildOperation> const& buildOperations()
{
    static std::map<int, BuildOperation> const operations{
        {OpenHelpHandler::kId, &ShortcutHandlersBuilder::buildOpenHelpHandler},
        {OpenSettingsHandler::kId, &ShortcutHandlersBuilder::buildOpenSettingsHandler},
        {OpenMainMenuHandler::kId, &ShortcutHandlersBuilder::buildOpenMainMenuHandler},
        {OpenTargetTableHandler::kId, &ShortcutHandlersBuilder::buildOpenTargetTableHandler},
        {OpenRoutesHandler::kId, &ShortcutHandlersBuilder::buildOpenRoutesHandler},
        {AheadHandler::kId, &ShortcutHandlersBuilder::buildAheadHandler},
        {SwitchChartOrientationHandler::kId, &ShortcutHandlersBuilder::buildSwitchChartOrientationHandler},
        {ZoomInHandler::kId, &ShortcutHandlersBuilder::buildZoomInHandler},
        {ZoomOutHandler::kId, &ShortcutHandlersBuilder::buildZoomOutHandler},
        {FixScaleHandler::kId, &ShortcutHandlersBuilder::buildFixScaleHandler},
        {StandardDisplayHandler::kId, &ShortcutHandlersBuilder::buildStandardDisplayHandler},
        {DayPaletteHandler::kId, &ShortcutHandlersBuilder::buildDayPaletteHandler},
        {DuskPaletteHandler::kId, &ShortcutHandlersBuilder::buildDuskPaletteHandler},
        {NightPaletteHandler::kId, &ShortcutHandlersBuilder::buildNightPaletteHandler},
        {RangeRingsHandler::kId, &ShortcutHandlersBuilder::buildRangeRingsHandler},
        {ActivateMobHandler::kId, &ShortcutHandlersBuilder::buildActivateMobHandler},
        {AckAlertHandler::kId, &ShortcutHandlersBuilder::buildAckAlertHandler},
        {SilenceAlertsHandler::kId, &ShortcutHandlersBuilder::buildSilenceAlertsHandler},
        {AddEventMarkHandler::kId, &ShortcutHandlersBuilder::buildAddEventMarkHandler},
        {ServiceHandler::kId, &ShortcutHandlersBuilder::buildServiceHandler},
        {AdminPrivelegesHandler::kId, &ShortcutHandlersBuilder::buildAdminPrivelegesHandler},
        {ResetUiConfigHandler::kId, &ShortcutHandlersBuilder::buildResetUiConfigHandler},
        {ResetAppConfigHandler::kId, &ShortcutHandlersBuilder::buildResetAppConfigHandler},
        {EnableArpaHandler::kId, &ShortcutHandlersBuilder::buildEnableArpaHandler},
        {ArpaOverlayHandler::kId, &ShortcutHandlersBuilder::buildArpaOverlayHandler},
        {ArpaGainInHandler::kId, &ShortcutHandlersBuilder::buildArpaGainInHandler},
        {ArpaGainOutHandler::kId, &ShortcutHandlersBuilder::buildArpaGainOutHandler},
        {ArpaClutterInHandler::kId, &ShortcutHandlersBuilder::buildArpaClutterInHandler},
        {ArpaClutterOutHandler::kId, &ShortcutHandlersBuilder::buildArpaClutterOutHandler},
        {ArpaSeaInHandler::kId, &ShortcutHandlersBuilder::buildArpaSeaInHandler},
        {ArpaSeaOutHandler::kId, &ShortcutHandlersBuilder::buildArpaSeaOutHandler},
        {ArpaRangeUpHandler::kId, &ShortcutHandlersBuilder::buildArpaRangeUpHandler},
        {ArpaRangeDownHandler::kId, &ShortcutHandlersBuilder::buildArpaRangeDownHandler},
    };
    // Returned by reference, so construct's two lookups per record reuse the one table instead of
    // copying it.
    return operations;
}

} // namespace

// Default build methods: each makes the handler class its name gives and passes the record on.
// make_shared either returns an object or throws, so none of these gives construct a null.
std::shared_ptr<ShortcutHandler> ShortcutHandlersBuilder::buildOpenHelpHandler(ShortcutsConfigItem const& item) const
{
    return std::make_shared<OpenHelpHandler>(item);
}

std::shared_ptr<ShortcutHandler> ShortcutHandlersBuilder::buildOpenSettingsHandler(ShortcutsConfigItem const& item) const
{
    return std::make_shared<OpenSettingsHandler>(item);
}

std::shared_ptr<ShortcutHandler> ShortcutHandlersBuilder::buildAheadHandler(ShortcutsConfigItem const& item) const
{
    return std::make_shared<AheadHandler>(item);
}

std::shared_ptr<ShortcutHandler> ShortcutHandlersBuilder::buildStandardDisplayHandler(ShortcutsConfigItem const& item) const
{
    return std::make_shared<StandardDisplayHandler>(item);
}

std::shared_ptr<ShortcutHandler> ShortcutHandlersBuilder::buildAddEventMarkHandler(ShortcutsConfigItem const& item) const
{
    return std::make_shared<AddEventMarkHandler>(item);
}

std::shared_ptr<ShortcutHandler> ShortcutHandlersBuilder::buildDayPaletteHandler(ShortcutsConfigItem const& item) const
{
    return std::make_shared<DayPaletteHandler>(item);
}

std::shared_ptr<ShortcutHandler> ShortcutHandlersBuilder::buildDuskPaletteHandler(ShortcutsConfigItem const& item) const
{
    return std::make_shared<DuskPaletteHandler>(item);
}

std::shared_ptr<ShortcutHandler> ShortcutHandlersBuilder::buildNightPaletteHandler(ShortcutsConfigItem const& item) const
{
    return std::make_shared<NightPaletteHandler>(item);
}

std::shared_ptr<ShortcutHandler> ShortcutHandlersBuilder::buildArpaOverlayHandler(ShortcutsConfigItem const& item) const
{
    return std::make_shared<ArpaOverlayHandler>(item);
}

std::shared_ptr<ShortcutHandler> ShortcutHandlersBuilder::buildZoomInHandler(ShortcutsConfigItem const& item) const
{
    return std::make_shared<ZoomInHandler>(item);
}

std::shared_ptr<ShortcutHandler> ShortcutHandlersBuilder::buildZoomOutHandler(ShortcutsConfigItem const& item) const
{
    return std::make_shared<ZoomOutHandler>(item);
}

std::shared_ptr<ShortcutHandler> ShortcutHandlersBuilder::buildOpenMainMenuHandler(ShortcutsConfigItem const& item) const
{
    return std::make_shared<OpenMainMenuHandler>(item);
}

std::shared_ptr<ShortcutHandler> ShortcutHandlersBuilder::buildSwitchChartOrientationHandler(ShortcutsConfigItem const& item) const
{
    return std::make_shared<SwitchChartOrientationHandler>(item);
}

std::shared_ptr<ShortcutHandler> ShortcutHandlersBuilder::buildArpaGainInHandler(ShortcutsConfigItem const& item) const
{
    return std::make_shared<ArpaGainInHandler>(item);
}

std::shared_ptr<ShortcutHandler> ShortcutHandlersBuilder::buildArpaGainOutHandler(ShortcutsConfigItem const& item) const
{
    return std::make_shared<ArpaGainOutHandler>(item);
}

std::shared_ptr<ShortcutHandler> ShortcutHandlersBuilder::buildArpaClutterInHandler(ShortcutsConfigItem const& item) const
{
    return std::make_shared<ArpaClutterInHandler>(item);
}

std::shared_ptr<ShortcutHandler> ShortcutHandlersBuilder::buildArpaClutterOutHandler(ShortcutsConfigItem const& item) const
{
    return std::make_shared<ArpaClutterOutHandler>(item);
}

std::shared_ptr<ShortcutHandler> ShortcutHandlersBuilder::buildArpaSeaInHandler(ShortcutsConfigItem const& item) const
{
    return std::make_shared<ArpaSeaInHandler>(item);
}

std::shared_ptr<ShortcutHandler> ShortcutHandlersBuilder::buildArpaSeaOutHandler(ShortcutsConfigItem const& item) const
{
    return std::make_shared<ArpaSeaOutHandler>(item);
}

std::shared_ptr<ShortcutHandler> ShortcutHandlersBuilder::buildRangeRingsHandler(ShortcutsConfigItem const& item) const
{
    return std::make_shared<RangeRingsHandler>(item);
}

std::shared_ptr<ShortcutHandler> ShortcutHandlersBuilder::buildOpenTargetTableHandler(ShortcutsConfigItem const& item) const
{
    return std::make_shared<OpenTargetTableHandler>(item);
}

std::shared_ptr<ShortcutHandler> ShortcutHandlersBuilder::buildEnableArpaHandler(ShortcutsConfigItem const& item) const
{
    return std::make_shared<EnableArpaHandler>(item);
}

std::shared_ptr<ShortcutHandler> ShortcutHandlersBuilder::buildArpaRangeUpHandler(ShortcutsConfigItem const& item) const
{
    return std::make_shared<ArpaRangeUpHandler>(item);
}

std::shared_ptr<ShortcutHandler> ShortcutHandlersBuilder::buildArpaRangeDownHandler(ShortcutsConfigItem const& item) const
{
    return std::make_shared<ArpaRangeDownHandler>(item);
}

std::shared_ptr<ShortcutHandler> ShortcutHandlersBuilder::buildResetUiConfigHandler(ShortcutsConfigItem const& item) const
{
    return std::make_shared<ResetUiConfigHandler>(item);
}

std::shared_ptr<ShortcutHandler> ShortcutHandlersBuilder::buildFixScaleHandler(ShortcutsConfigItem const& item) const
{
    return std::make_shared<FixScaleHandler>(item);
}

std::shared_ptr<ShortcutHandler> ShortcutHandlersBuilder::buildResetAppConfigHandler(ShortcutsConfigItem const& item) const
{
    return std::make_shared<ResetAppConfigHandler>(item);
}

std::shared_ptr<ShortcutHandler> ShortcutHandlersBuilder::buildServiceHandler(ShortcutsConfigItem const& item) const
{
    return std::make_shared<ServiceHandler>(item);
}

std::shared_ptr<ShortcutHandler> ShortcutHandlersBuilder::buildOpenRoutesHandler(ShortcutsConfigItem const& item) const
{
    return std::make_shared<OpenRoutesHandler>(item);
}

std::shared_ptr<ShortcutHandler> ShortcutHandlersBuilder::buildSilenceAlertsHandler(ShortcutsConfigItem const& item) const
{
    return std::make_shared<SilenceAlertsHandler>(item);
}

// Walks the records in list order and keeps that order in the result; sorting by id happens later,
// in the manager. A record repeated in the list yields a separate handler each time. An empty
// configuration gives an empty deque.
std::deque<std::shared_ptr<ShortcutHandler>> ShortcutHandlersBuilder::construct(ShortcutsConfig const& config) const
{
    std::deque<std::shared_ptr<ShortcutHandler>> handlers;
    for (auto const& item : config) {
        // The id is matched exactly. A record whose id no handler type declares, for example one
        // read from an edited file, is skipped here without any log.
        auto const operation = buildOperations().find(item.handler_id);
        if (operation == buildOperations().end())
            continue;
        // Calling through the member pointer with this dispatches virtually, so the concrete
        // builder's override runs. If an override returns null, the record is left out rather than
        // stored as an empty pointer.
        if (auto handler = (this->*operation->second)(item))
            handlers.push_back(std::move(handler));
    }
    return handlers;
}

// Overrides of ShortcutTourHandlersBuilder for the three methods the base leaves pure. Each makes
// the Tour variant of its handler from the same record.
std::shared_ptr<ShortcutHandler> ShortcutTourHandlersBuilder::buildAdminPrivelegesHandler(ShortcutsConfigItem const& item) const
{
    return std::make_shared<AdminPrivelegesTourHandler>(item);
}

std::shared_ptr<ShortcutHandler> ShortcutTourHandlersBuilder::buildActivateMobHandler(ShortcutsConfigItem const& item) const
{
    return std::make_shared<ActivateMobTourHandler>(item);
}

std::shared_ptr<ShortcutHandler> ShortcutTourHandlersBuilder::buildAckAlertHandler(ShortcutsConfigItem const& item) const
{
    return std::make_shared<AckAlertTourHandler>(item);
}

} // namespace velmora::ecs::gui
