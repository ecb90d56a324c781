import QtQuick 2.15
import QtQuick.Controls 2.15
import "qrc:/common/qml/Components"
import "qrc:/common/js/OutsideText.js" as OutsideText

// The edited sensor's sentence monitor in three views: as the sentences came (0), the latest of
// each kind (1), the raw bytes (2). It follows the model's monitor signals while running.
Rectangle {
    id: root
    property var sensors: null
    property string title: qsTr("NMEA monitor")
    property int mode: 0
    property bool running: true

    color: "transparent"
    border.width: 1
    border.color: styles.bottomWidget.colorTextControlBorder

    function lines() {
        if (!sensors)
            return []
        return mode === 0 ? sensors.getFormatedMonitor() : mode === 1 ? sensors.getSortMonitor() : sensors.getRawMonitor()
    }
    function reload(shownMode) {
        if (!running || shownMode !== mode)
            return
        view.model = lines()
        view.positionViewAtEnd()
    }
    onModeChanged: { view.model = lines(); view.positionViewAtEnd() }

    Connections {
        target: root.sensors
        ignoreUnknownSignals: true
        function onMonitorFormatedChanged() { root.reload(0) }
        function onMonitorSortChanged() { root.reload(1) }
        function onMonitorRawChanged() { root.reload(2) }
    }

    LabelSelka {
        id: titleLabel
        anchors { top: parent.top; left: parent.left; margins: 5 * sf }
        text: root.title
    }
    Row {
        anchors { top: parent.top; right: parent.right; margins: 5 * sf }
        spacing: 5 * sf
        BarButtonSelka {
            objectName: "monitorMode"
            text: root.mode === 0 ? qsTr("Sorted") : root.mode === 1 ? qsTr("Raw") : qsTr("As is")
            onClicked: root.mode = (root.mode + 1) % 3
        }
        BarButtonSelka {
            objectName: "monitorPause"
            text: root.running ? qsTr("Stop") : qsTr("Start")
            onClicked: {
                root.running = !root.running
                root.reload(root.mode)
            }
        }
    }
    ListView {
        id: view
        objectName: "monitorLines"
        anchors { top: titleLabel.bottom; bottom: parent.bottom; left: parent.left; right: parent.right; margins: 5 * sf; topMargin: 12 * sf }
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        delegate: Text {
            width: view.width
            textFormat: Text.PlainText
            text: OutsideText.shown(modelData)
            wrapMode: Text.WrapAnywhere
            font.family: fontDroid.name
            font.pixelSize: 12 * sf
            color: styles.controls.colorText
        }
    }
}
