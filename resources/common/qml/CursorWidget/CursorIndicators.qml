import QtQuick 2.15
import QtQuick.Controls 2.15

// The cursor bar's indicator column: Wi-Fi above the battery. Both read the external devices model
// and show nothing of it while the model is missing.
Item {
    id: root
    readonly property var devices: typeof ExternalDevices !== "undefined" ? ExternalDevices : null
    readonly property string folder: "qrc:/common/images/CursorWidget/" + styles.paletteString + "/"

    property bool wifiExist: devices ? !!devices.isWifiExist : false
    property bool wifiEnabled: devices ? !!devices.isWifiEnabled : false
    property bool isWifiConnected: devices ? !!devices.isWifiConnected : false
    property string wifiInfo: devices && devices.wifiInfo !== undefined ? devices.wifiInfo : ""
    readonly property string wifiImage: wifiExist && wifiEnabled && isWifiConnected ? "wifi_on.png" : "wifi_off.png"
    readonly property string wifiTooltip: !wifiExist ? qsTr("Wi-Fi unavailable")
                                                     : (wifiEnabled ? wifiInfo.trim() : qsTr("Wi-Fi disabled"))

    // The battery as last read; the image keeps its last match while no rule matches.
    property bool batteryServiceAvailable: false
    property int batteryState: 0
    property int batteryPercentage: 0
    property bool onBattery: false
    property string batteryInfo: ""
    property string batteryImage: ""

    // The first rule that matches the battery values gives the image; "" when none does.
    function batteryImageFor(serviceAvailable, state, percentage, onBattery) {
        if (!serviceAvailable || state === 0)
            return "Battery_unavailable.png"
        if (state === 1 || !onBattery)
            return "Battery_charge.png"
        if (percentage > 80)
            return "Battery_full.png"
        if (state === 2 && percentage > 30)
            return "Battery_60.png"
        if (state === 2 && percentage > 10)
            return "Battery_30.png"
        if (state === 2 && percentage > 7)
            return "Battery_10.png"
        if (state === 3 || percentage <= 7)
            return "Battery_7.png"
        return ""
    }
    // Without the model the battery counts as not available.
    function readBattery() {
        var info = devices && typeof devices.getBatteryInfoQML === "function" ? devices.getBatteryInfoQML() : {}
        batteryServiceAvailable = !!info.serviceAvailable
        batteryState = info.state || 0
        batteryPercentage = info.percentage || 0
        onBattery = !!info.onBattery
        batteryInfo = info.info || ""
        var image = batteryImageFor(batteryServiceAvailable, batteryState, batteryPercentage, onBattery)
        if (image !== "")
            batteryImage = image
    }
    Component.onCompleted: readBattery()
    Connections {
        target: root.devices
        ignoreUnknownSignals: true
        function onBatteryInfoChanged() { root.readBattery() }
    }

    Column {
        anchors.fill: parent
        Image {
            id: wifi
            objectName: "wifiIndicator"
            width: parent.width
            height: parent.height / 2
            source: root.folder + root.wifiImage
            sourceSize.height: height
            fillMode: Image.PreserveAspectFit
            MouseArea {
                id: wifiMouse
                anchors.fill: parent
                hoverEnabled: true
                onClicked: {
                    sdkView.showBasementWidget("Settings", true)
                    if (typeof SettingsModel !== "undefined" && SettingsModel)
                        SettingsModel.changeNode("Wi-Fi")
                }
            }
            ToolTip.text: root.wifiTooltip
            ToolTip.visible: wifiMouse.containsMouse && root.wifiTooltip !== ""
            ToolTip.delay: Qt.styleHints.mousePressAndHoldInterval
        }
        Image {
            id: battery
            objectName: "batteryIndicator"
            width: parent.width
            height: parent.height / 2
            source: root.batteryImage === "" ? "" : root.folder + root.batteryImage
            sourceSize.height: height
            fillMode: Image.PreserveAspectFit
            MouseArea {
                id: batteryMouse
                anchors.fill: parent
                hoverEnabled: true
            }
            ToolTip.text: root.batteryInfo
            ToolTip.visible: batteryMouse.containsMouse && root.batteryInfo !== ""
            ToolTip.delay: Qt.styleHints.mousePressAndHoldInterval
        }
    }
}
