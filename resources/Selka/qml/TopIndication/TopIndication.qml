import QtQuick 2.15
import "qrc:/common/qml/Components"
import "qrc:/common/qml/SDKControlElements"

// The indication bar along the top of the window: chart scale and ship's time at a glance.
Rectangle {
    id: bar
    property var scene: null
    readonly property real textSize: 13 * sf
    property real sceneScale: 0
    color: "black"
    height: 54 * sf

    function refreshScale() { sceneScale = scene ? scene.sceneScale() : 0 }
    onSceneChanged: refreshScale()
    Connections {
        target: bar.scene
        function onSceneScaleChanged() { bar.refreshScale() }
    }

    Row {
        anchors.verticalCenter: parent.verticalCenter
        anchors.left: parent.left
        anchors.leftMargin: 10 * sf
        spacing: 10 * sf
        ComboboxScale {
            objectName: "comboboxScale"
            anchors.verticalCenter: parent.verticalCenter
            height: bar.height - 10 * sf
            scale: bar.sceneScale
        }
        Rectangle {
            width: 1
            height: bar.height * 0.8
            anchors.verticalCenter: parent.verticalCenter
            color: styles.bottomWidget.colorControlBorder
        }
    }
    LabelSelka {
        objectName: "indicationClock"
        anchors.right: parent.right
        anchors.rightMargin: 10 * sf
        anchors.verticalCenter: parent.verticalCenter
        text: typeof CommonModel !== "undefined" ? CommonModel.date + "  " + CommonModel.time : ""
        font.pixelSize: bar.textSize
        color: styles.cursorWidget.colorText
    }
}
