#pragma once
// The chart engine: its wrapper module, manager, scenes, layers, cells and objects.
// Only the operations this module calls are declared.

#include <velmora/interface_manager/IBaseInterface.h>

#include <QGeoCoordinate>
#include <QVariant>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Parameter codes; the values this module uses are named where they are used.
enum AisProperties : int {};
enum ARPAProperties : int {};
enum PortrayalParameterScene : int {};

// Result code of a voyage start (event 36): 0 success, 1 to 14 the reasons of a refusal.
enum StartVoyageResult : std::int32_t {
    VoyageStarted = 0,
    VoyageInternalError = 1,
    VoyageInternalError2 = 2,
    VoyageIncorrectGeometry = 3,
    VoyageTurningRadiusOutOfLimit = 4,
    VoyageEmptyRoute = 5,
    VoyageInvalidArguments = 6,
    VoyageAnotherRouteActivated = 7,
    VoyageNoShipPosition = 8,
    VoyageNoOwnshipSpeed = 9,
    VoyageNoOwnshipCourse = 10,
    VoyageUninitialized = 11,
    VoyageCannotFindRoute = 12,
    VoyageInternalError3 = 13,
    VoyageTrackingModeEnabled = 14,
};

// A rendezvous solution with an AIS target (event 39).
struct RendezvousInfo {
    std::uint64_t targetId = 0;
    bool found = false;
    QGeoCoordinate point;
    std::int64_t time = 0;       // seconds since the epoch
    std::uint64_t timeToGo = 0;  // seconds
    double distance = 0;         // nautical miles
    bool flag = false;
    std::int32_t firstWarning = 0;
    std::int32_t secondWarning = 0;
    std::wstring name;
};

struct DisplayGroup {
    std::wstring key;         // e.g. "viewing_group.33010" or "texts.11"
    std::wstring displayName;
    bool visible = false;
    std::vector<DisplayGroup> children;
};

struct DisplayGroupsTree {
    std::wstring name;
    std::wstring field1;
    std::wstring field2;
    std::wstring field3;
    std::int64_t field4 = 0;
    std::vector<DisplayGroup> groups;
};

class ILayer {
public:
    virtual ~ILayer() = default;
    virtual void setVisible(bool visible) = 0;
};

class ISDKScene {
public:
    // Option numbers: 0 display mode (int), 2 fixed scale denominator (double, 0 = not fixed),
    // 5 portrayal style (0 S52, 1 INT1).
    virtual ~ISDKScene() = default;
    virtual ILayer* getLayer(int layerId) = 0;
    virtual bool setProperty(PortrayalParameterScene code, QVariant const& value) = 0;
    virtual bool setOption(int option, QVariant const& value) = 0;
    virtual bool getOption(int option, QVariant& value) const = 0;
    virtual bool getDisplayGroupsTrees(std::vector<DisplayGroupsTree>& trees) const = 0;
    virtual bool showDisplayGroup(std::string const& key, bool visible) = 0;
};

// The chart scene item of the main window ("main" or "overview").
class IScene {
public:
    virtual ~IScene() = default;
    virtual ISDKScene* sdkScene() = 0;
};

class IChartCell {
public:
    virtual ~IChartCell() = default;
    virtual bool getAttributeValue(int attributeCode, QVariant& value) const = 0;
};

class IChartObject {
public:
    virtual ~IChartObject() = default;
    virtual bool getAttributeValue(int attributeCode, QVariant& value) const = 0;
};

class IAisManager {
public:
    virtual ~IAisManager() = default;
    virtual bool setProperty(AisProperties code, QVariant const& value) = 0;
};

class IArpaManager {
public:
    virtual ~IArpaManager() = default;
    virtual bool setProperty(ARPAProperties code, QVariant const& value) = 0;
};

// Manual updates and user (mariner) chart objects.
class IManualUpdateManager {
public:
    virtual ~IManualUpdateManager() = default;
    virtual bool setUserObjectsVisible(bool visible) = 0;
};

// The radar picture drawn over the chart; radar -1 addresses every radar.
class IRadarOverlayManager {
public:
    virtual ~IRadarOverlayManager() = default;
    virtual bool setRadarParameter(int radar, int key, QVariant const& value) = 0;
};

class ISdkManager {
public:
    virtual ~ISdkManager() = default;
    virtual IAisManager* getAisManager() = 0;
    virtual IArpaManager* getArpaManager() = 0;
    // Interface language of the engine's texts, e.g. "ru-RU" (UTF-8).
    virtual bool setLanguage(std::string const& language) = 0;
    virtual IManualUpdateManager* manualUpdateManager() = 0;
    virtual IRadarOverlayManager* radarOverlayManager() = 0;
};

class ISdkWrapper : public ISharedInterface {
public:
    virtual std::weak_ptr<ISdkManager> getSdkManager() = 0;
};
