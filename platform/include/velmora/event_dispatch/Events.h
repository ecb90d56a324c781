#pragma once
// Event identifiers agreed with the host; plain int on the dispatcher's interface.

namespace velmora::event_dispatch {

enum Events : int {
    HostReserved100 = -100,
    HostReserved50 = -50,
    // Requests to the water-level data source.
    WaterpostsConnect = 1,      // Credentials to connect, nullptr to disconnect
    WaterpostsStart = 2,        // nullptr
    WaterpostsRefreshPosts = 3, // nullptr
    WaterpostsRefreshPost = 4,  // std::wstring, a post id
    // Answers of the water-level data source.
    WaterpostsCredentials = 6,
    WaterpostsPosts = 7,
    WaterpostsMarks = 8,
    WaterpostsConnectionStatus = 9,
    WaterpostsNetworkingStatus = 10,
    AlertChanged = 11,
    AlertSentence = 12,
    SensorSwitched = 13,
    SensorDataReceived = 14,
    SensorBinaryData = 16,
    SensorDataDifference = 17,
    SensorWriteStatusChanged = 18,
    SensorPortStatus = 19,
    SensorConfigChanged = 20,
    SensorDeleted = 22,
    SensorStatusAdded = 23,
    SensorStatusRemoved = 24,
    VoyageActivated = 36,
    VoyageDeactivated = 37,
    AtonMessageRead = 38,
    RendezvousReceived = 39,
    RoutesCheckReset = 42,
    PluginReady = 46,
    RadarSettingsMap = 47,
    RadarSettingRequest = 48,
    RadarAddRequest = 50,    // int, index in the global RadarHandlerType_list
    RadarDeleteRequest = 51, // int, radar id
    RadarListChanged = 52,
    RadarIndexChanged = 53,
    RadarInfo = 55,
    RadarSettingsMapChanged = 56,
    RadarSettingChanged = 57,
    EchoSounderChanged = 58,
    SyncStatusChanged = 59,
    ExternalButton = 60,
    BridgeEventReceived = 61,
    ManOverboard = 65,
    DataFromMasterAvailable = 66,
    // A chart installation starts or ends: std::pair<unsigned long, bool> (1, false when it
    // starts, true when it has ended).
    EncInstallation = 67,
    SyncRequest = 68,
    EncsUpdatedOnMaster = 69,
    NavtexMessageReceived = 70,
    RadarRecordingStart = 71,
    RadarRecordingStop = 72,
    RadarRecordingStarted = 73,
    RadarRecordingStopped = 75,
};

} // namespace velmora::event_dispatch

// Person overboard started or ended (event 65, sent and received).
struct MobEvent {
    double latitude = 0;  // degrees
    double longitude = 0; // degrees
    bool active = false;
};
