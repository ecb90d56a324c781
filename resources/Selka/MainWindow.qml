import QtQuick 2.15
import QtQuick.Window 2.15
import VLMWindow 1.0
import SDKQMLGL 1.0

VLMWindow {
    id: sdkView
    width: 1280
    height: 800
    color: "black"
    title: qsTr("Chart system")

    SceneFBO {
        id: mainScene
        objectName: "main"
        anchors.fill: parent
    }

    SceneFBO {
        id: overviewScene
        objectName: "overview"
        width: Math.round(parent.width / 4)
        height: Math.round(parent.height / 3)
        anchors.right: parent.right
        anchors.bottom: parent.bottom
    }
}
