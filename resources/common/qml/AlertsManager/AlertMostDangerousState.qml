import QtQuick 2.15
import "qrc:/common/qml/Blink"
import "AlertIcons.js" as AlertIcons

// What the alert strips know of the most dangerous alert: filled from the model when created and
// at every change of the most dangerous alert; it does not poll the model. Blinks with the
// shared clock.
QtObject {
    id: state

    property bool withCounts: false
    property double raisedTime: 0
    property string message: ""
    property string title: ""
    property int priority: -1
    property int alertState: -1
    property bool acknowledged: false
    property bool silenced: false
    readonly property bool blinkOn: BlinkClock.on
    property var counts: [0, 0, 0]
    readonly property bool present: priority >= 0 && alertState >= 0
    readonly property string iconSource: {
        var file = AlertIcons.stripFile(priority, alertState, blinkOn)
        return file === "" ? "" : AlertIcons.folder(typeof styles !== "undefined" ? styles.palette : 0) + file
    }
    // Cautions, warnings and alarms in their colours, separated by white slashes.
    readonly property string countText: "<font color=\"#FFD500\">" + counts[0] + "</font>"
                                        + "<font color=\"#FFFFFF\">/</font>"
                                        + "<font color=\"#FFA100\">" + counts[1] + "</font>"
                                        + "<font color=\"#FFFFFF\">/</font>"
                                        + "<font color=\"#FF4000\">" + counts[2] + "</font>"

    function fillInfo() {
        if (typeof AlertModel === "undefined" || !AlertModel)
            return
        if (withCounts) {
            var c = AlertModel.getAlertsCount()
            if (c.length === 3)
                counts = [Number(c[0]), Number(c[1]), Number(c[2])]
        }
        var info = AlertModel.getMostDangerousInfo()
        if (info.length === 7) {
            raisedTime = Number(info[0])
            message = info[1]
            title = info[2]
            priority = Number(info[3])
            alertState = Number(info[4])
            acknowledged = info[5] === "true" || info[5] === "1"
            silenced = info[6] === "true" || info[6] === "1"
        } else {
            message = ""
            title = ""
            priority = -1
            alertState = -1
        }
    }

    property Connections modelConnection: Connections {
        target: typeof AlertModel !== "undefined" ? AlertModel : null
        function onMostDangerousAlertChanged() { state.fillInfo() }
    }
    Component.onCompleted: fillInfo()
}
