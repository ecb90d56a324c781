/*
 * Declares one subclass per shortcut action. Each subclass fixes its id through the ShortcutAction
 * template argument and takes over the item-only constructor with a using-declaration, so the id
 * never comes from the caller. The ids run from 1 to 5 for opening widgets, 30 to 39 for chart
 * view and palette, 50 to 54 for POB, alerts, event marks and service, 70 to 72 for privileges and
 * resets, and 100 to 109 for radar. The three variants derive from a finished action class: they
 * keep its id and label and override only isHide or doRequest.
 */
#pragma once
// The actions that shortcuts trigger, one class per action id, and the variants that this
// system's builder makes of three of them. Each doRequest logs its name at TRACE, fetches what it
// needs from the application object and does nothing more when a part is missing.

#include "ShortcutHandler.h"

namespace velmora::ecs::gui {

// Id 1 opens the Help widget.
class OpenHelpHandler : public ShortcutAction<1> {
public:
    using ShortcutAction::ShortcutAction;
    // Returns the action's label, translated through QObject::tr.
    QString getDescription() const override;
    void doRequest() const override;
};

class OpenSettingsHandler : public ShortcutAction<2> {
public:
    using ShortcutAction::ShortcutAction;
    QString getDescription() const override;
    void doRequest() const override;
};

// Id 3 emits the GUI's openMenu signal instead of opening a widget by name.
class OpenMainMenuHandler : public ShortcutAction<3> {
public:
    using ShortcutAction::ShortcutAction;
    QString getDescription() const override;
    void doRequest() const override;
};

class OpenTargetTableHandler : public ShortcutAction<4> {
public:
    using ShortcutAction::ShortcutAction;
    QString getDescription() const override;
    void doRequest() const override;
};

class OpenRoutesHandler : public ShortcutAction<5> {
public:
    using ShortcutAction::ShortcutAction;
    QString getDescription() const override;
    void doRequest() const override;
};

// Id 30 centres the main scene on the own ship.
class AheadHandler : public ShortcutAction<30> {
public:
    using ShortcutAction::ShortcutAction;
    QString getDescription() const override;
    void doRequest() const override;
};

class SwitchChartOrientationHandler : public ShortcutAction<31> {
public:
    using ShortcutAction::ShortcutAction;
    QString getDescription() const override;
    void doRequest() const override;
};

// Id 32 zooms in by lowering the main scene's scale.
class ZoomInHandler : public ShortcutAction<32> {
public:
    using ShortcutAction::ShortcutAction;
    QString getDescription() const override;
    void doRequest() const override;
};

class ZoomOutHandler : public ShortcutAction<33> {
public:
    using ShortcutAction::ShortcutAction;
    QString getDescription() const override;
    void doRequest() const override;
};

// Id 34 toggles fixed chart scale, deciding from the stored scale value.
class FixScaleHandler : public ShortcutAction<34> {
public:
    using ShortcutAction::ShortcutAction;
    QString getDescription() const override;
    void doRequest() const override;
};

class StandardDisplayHandler : public ShortcutAction<35> {
public:
    using ShortcutAction::ShortcutAction;
    QString getDescription() const override;
    void doRequest() const override;
};

// Ids 36 to 38 write palette values 0, 1 and 2.
class DayPaletteHandler : public ShortcutAction<36> {
public:
    using ShortcutAction::ShortcutAction;
    QString getDescription() const override;
    void doRequest() const override;
};

class DuskPaletteHandler : public ShortcutAction<37> {
public:
    using ShortcutAction::ShortcutAction;
    QString getDescription() const override;
    void doRequest() const override;
};

class NightPaletteHandler : public ShortcutAction<38> {
public:
    using ShortcutAction::ShortcutAction;
    QString getDescription() const override;
    void doRequest() const override;
};

// Id 39 toggles range rings, but only in radar mode.
class RangeRingsHandler : public ShortcutAction<39> {
public:
    using ShortcutAction::ShortcutAction;
    QString getDescription() const override;
    void doRequest() const override;
};

// Id 50 starts POB once, and only when the own-ship position is valid.
class ActivateMobHandler : public ShortcutAction<50> {
public:
    using ShortcutAction::ShortcutAction;
    QString getDescription() const override;
    void doRequest() const override;
};

// Only the description: the action comes from the variant.
class AckAlertHandler : public ShortcutAction<51> {
public:
    using ShortcutAction::ShortcutAction;
    // doRequest stays pure virtual here, so the class is abstract and only AckAlertTourHandler can
    // be built from it.
    QString getDescription() const override;
};

class SilenceAlertsHandler : public ShortcutAction<52> {
public:
    using ShortcutAction::ShortcutAction;
    QString getDescription() const override;
    void doRequest() const override;
};

class AddEventMarkHandler : public ShortcutAction<53> {
public:
    using ShortcutAction::ShortcutAction;
    QString getDescription() const override;
    void doRequest() const override;
};

// Id 54 either opens the admin password dialog or sends the exit request, depending on privileges.
class ServiceHandler : public ShortcutAction<54> {
public:
    using ShortcutAction::ShortcutAction;
    QString getDescription() const override;
    void doRequest() const override;
};

// Id 70 drops privileges directly, or asks for the password to gain them.
class AdminPrivelegesHandler : public ShortcutAction<70> {
public:
    using ShortcutAction::ShortcutAction;
    QString getDescription() const override;
    void doRequest() const override;
};

class ResetUiConfigHandler : public ShortcutAction<71> {
public:
    using ShortcutAction::ShortcutAction;
    QString getDescription() const override;
    void doRequest() const override;
};

class ResetAppConfigHandler : public ShortcutAction<72> {
public:
    using ShortcutAction::ShortcutAction;
    QString getDescription() const override;
    // Returns true, so this reset stays out of the settings table.
    bool isHide() const override;
    void doRequest() const override;
};

// Id 100 switches ARPA sensors on or off, as decided by the last priority-0 ARPA sensor.
class EnableArpaHandler : public ShortcutAction<100> {
public:
    using ShortcutAction::ShortcutAction;
    QString getDescription() const override;
    void doRequest() const override;
};

class ArpaOverlayHandler : public ShortcutAction<101> {
public:
    using ShortcutAction::ShortcutAction;
    QString getDescription() const override;
    void doRequest() const override;
};

// Ids 102 to 107 step radar gain, rain and sea filters by plus or minus one.
class ArpaGainInHandler : public ShortcutAction<102> {
public:
    using ShortcutAction::ShortcutAction;
    QString getDescription() const override;
    void doRequest() const override;
};

class ArpaGainOutHandler : public ShortcutAction<103> {
public:
    using ShortcutAction::ShortcutAction;
    QString getDescription() const override;
    void doRequest() const override;
};

class ArpaClutterInHandler : public ShortcutAction<104> {
public:
    using ShortcutAction::ShortcutAction;
    QString getDescription() const override;
    void doRequest() const override;
};

class ArpaClutterOutHandler : public ShortcutAction<105> {
public:
    using ShortcutAction::ShortcutAction;
    QString getDescription() const override;
    void doRequest() const override;
};

class ArpaSeaInHandler : public ShortcutAction<106> {
public:
    using ShortcutAction::ShortcutAction;
    QString getDescription() const override;
    void doRequest() const override;
};

class ArpaSeaOutHandler : public ShortcutAction<107> {
public:
    using ShortcutAction::ShortcutAction;
    QString getDescription() const override;
    void doRequest() const override;
};

// Ids 108 and 109 send range commands to the selected radar.
class ArpaRangeUpHandler : public ShortcutAction<108> {
public:
    using ShortcutAction::ShortcutAction;
    QString getDescription() const override;
    void doRequest() const override;
};

class ArpaRangeDownHandler : public ShortcutAction<109> {
public:
    using ShortcutAction::ShortcutAction;
    QString getDescription() const override;
    void doRequest() const override;
};

// The POB key of this variant: hidden from the shortcut list, but it starts the man-overboard
// action as the window's own button does (a POB key that does nothing would be a trap).
class ActivateMobTourHandler : public ActivateMobHandler {
public:
    using ActivateMobHandler::ActivateMobHandler;
    // Only visibility changes; doRequest, the id and the label stay those of ActivateMobHandler.
    bool isHide() const override { return true; }
};

class AckAlertTourHandler : public AckAlertHandler {
public:
    using AckAlertHandler::AckAlertHandler;
    // Acknowledges through the alert model once per press, using the id 51 and the label of
    // AckAlertHandler.
    void doRequest() const override;
};

class AdminPrivelegesTourHandler : public AdminPrivelegesHandler {
public:
    using AdminPrivelegesHandler::AdminPrivelegesHandler;
    // Hidden from the settings table like the POB variant.
    bool isHide() const override { return true; }
    // Overrides the privilege toggle with a call that only logs.
    void doRequest() const override;
};

} // namespace velmora::ecs::gui
