import QtQuick 2.15

// The "Sensors" settings page: the page the sensor list model chooses, the device list or the
// edited sensor's page. The settings area's own back button shows only on the list.
Item {
    id: page
    objectName: "sensorsPage"

    readonly property var sensors: typeof SensorsSettings !== "undefined" ? SensorsSettings : null
    readonly property string source: sensors ? sensors.settingsPage : ""

    function showBackButton() {
        if (typeof SettingsModel !== "undefined" && SettingsModel)
            SettingsModel.btnBackIsVisible = source.indexOf("DevicesList.qml") >= 0
    }
    onSourceChanged: showBackButton()
    Component.onCompleted: showBackButton()

    Loader {
        id: loader
        objectName: "sensorsPageLoader"
        anchors.fill: parent
        source: page.source
    }
}
