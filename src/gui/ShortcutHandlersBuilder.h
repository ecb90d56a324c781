/*
 * Declares an abstract factory with one virtual build method per handler type, plus a non-virtual
 * construct that drives those methods from a configuration. A concrete builder must supply the
 * three pure methods and may override any of the others. construct is shared by all builders and
 * calls whichever override the object has.
 */
#pragma once
// Makes the action objects of a bindings configuration. Three actions have variants; each
// concrete builder chooses them.

#include "ShortcutHandler.h"

#include <deque>
#include <memory>

namespace velmora::ecs::gui {

// Its three pure methods make it abstract, so only a subclass can be created. The manager holds
// one through a shared_ptr to this base.
class ShortcutHandlersBuilder {
public:
    // Virtual so that a subclass object is destroyed in full when it is deleted through a pointer
    // to this base.
    virtual ~ShortcutHandlersBuilder() = default;

    // Each build method takes the record it was chosen for and returns the handler. The base has
    // no fields, and these methods are const like construct, so building never changes the
    // builder.
    virtual std::shared_ptr<ShortcutHandler> buildOpenHelpHandler(ShortcutsConfigItem const& item) const;
    virtual std::shared_ptr<ShortcutHandler> buildOpenSettingsHandler(ShortcutsConfigItem const& item) const;
    // Pure: this id has no default handler, so every concrete builder must decide which handler it
    // gets. The same holds for the other two pure methods below.
    virtual std::shared_ptr<ShortcutHandler> buildAdminPrivelegesHandler(ShortcutsConfigItem const& item) const = 0;
    virtual std::shared_ptr<ShortcutHandler> buildActivateMobHandler(ShortcutsConfigItem const& item) const = 0;
    virtual std::shared_ptr<ShortcutHandler> buildAheadHandler(ShortcutsConfigItem const& item) const;
    virtual std::shared_ptr<ShortcutHandler> buildStandardDisplayHandler(ShortcutsConfigItem const& item) const;
    virtual std::shared_ptr<ShortcutHandler> buildAckAlertHandler(ShortcutsConfigItem const& item) const = 0;
    virtual std::shared_ptr<ShortcutHandler> buildAddEventMarkHandler(ShortcutsConfigItem const& item) const;
    virtual std::shared_ptr<ShortcutHandler> buildDayPaletteHandler(ShortcutsConfigItem const& item) const;
    virtual std::shared_ptr<ShortcutHandler> buildDuskPaletteHandler(ShortcutsConfigItem const& item) const;
    virtual std::shared_ptr<ShortcutHandler> buildNightPaletteHandler(ShortcutsConfigItem const& item) const;
    virtual std::shared_ptr<ShortcutHandler> buildArpaOverlayHandler(ShortcutsConfigItem const& item) const;
    virtual std::shared_ptr<ShortcutHandler> buildZoomInHandler(ShortcutsConfigItem const& item) const;
    virtual std::shared_ptr<ShortcutHandler> buildZoomOutHandler(ShortcutsConfigItem const& item) const;
    virtual std::shared_ptr<ShortcutHandler> buildOpenMainMenuHandler(ShortcutsConfigItem const& item) const;
    virtual std::shared_ptr<ShortcutHandler> buildSwitchChartOrientationHandler(ShortcutsConfigItem const& item) const;
    virtual std::shared_ptr<ShortcutHandler> buildArpaGainInHandler(ShortcutsConfigItem const& item) const;
    virtual std::shared_ptr<ShortcutHandler> buildArpaGainOutHandler(ShortcutsConfigItem const& item) const;
    virtual std::shared_ptr<ShortcutHandler> buildArpaClutterInHandler(ShortcutsConfigItem const& item) const;
    virtual std::shared_ptr<ShortcutHandler> buildArpaClutterOutHandler(ShortcutsConfigItem const& item) const;
    virtual std::shared_ptr<ShortcutHandler> buildArpaSeaInHandler(ShortcutsConfigItem const& item) const;
    virtual std::shared_ptr<ShortcutHandler> buildArpaSeaOutHandler(ShortcutsConfigItem const& item) const;
    virtual std::shared_ptr<ShortcutHandler> buildRangeRingsHandler(ShortcutsConfigItem const& item) const;
    virtual std::shared_ptr<ShortcutHandler> buildOpenTargetTableHandler(ShortcutsConfigItem const& item) const;
    virtual std::shared_ptr<ShortcutHandler> buildEnableArpaHandler(ShortcutsConfigItem const& item) const;
    virtual std::shared_ptr<ShortcutHandler> buildArpaRangeUpHandler(ShortcutsConfigItem const& item) const;
    virtual std::shared_ptr<ShortcutHandler> buildArpaRangeDownHandler(ShortcutsConfigItem const& item) const;
    virtual std::shared_ptr<ShortcutHandler> buildResetUiConfigHandler(ShortcutsConfigItem const& item) const;
    virtual std::shared_ptr<ShortcutHandler> buildFixScaleHandler(ShortcutsConfigItem const& item) const;
    virtual std::shared_ptr<ShortcutHandler> buildResetAppConfigHandler(ShortcutsConfigItem const& item) const;
    virtual std::shared_ptr<ShortcutHandler> buildServiceHandler(ShortcutsConfigItem const& item) const;
    virtual std::shared_ptr<ShortcutHandler> buildOpenRoutesHandler(ShortcutsConfigItem const& item) const;
    virtual std::shared_ptr<ShortcutHandler> buildSilenceAlertsHandler(ShortcutsConfigItem const& item) const;

    // One object per item whose id names an action, in the configuration's order.
    std::deque<std::shared_ptr<ShortcutHandler>> construct(ShortcutsConfig const& config) const;
};

// The builder of this system: person overboard and service privileges hidden and without
// effect, alert acknowledgement through the alerts model.
class ShortcutTourHandlersBuilder : public ShortcutHandlersBuilder {
public:
    // Overrides of the three pure methods only; every other id is still built by the base's
    // methods.
    std::shared_ptr<ShortcutHandler> buildAdminPrivelegesHandler(ShortcutsConfigItem const& item) const override;
    std::shared_ptr<ShortcutHandler> buildActivateMobHandler(ShortcutsConfigItem const& item) const override;
    std::shared_ptr<ShortcutHandler> buildAckAlertHandler(ShortcutsConfigItem const& item) const override;
};

} // namespace velmora::ecs::gui
