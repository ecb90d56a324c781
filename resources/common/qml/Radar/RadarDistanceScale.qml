import QtQuick 2.15
import vlm.settings 1.3
import "qrc:/common/qml/Components"
import "qrc:/common/js/Methods.js" as Methods

// The radar image range of a radar: the range in the operator's distance unit between an up and a
// down arrow. The arrows only announce the click; the owner sends the radar its command and sets
// `value` from the radar's answer.
Column {
    id: root
    property real value: 0
    property alias upEnablded: up.enabled
    property alias downEnablded: down.enabled
    signal upClicked()
    signal downClicked()

    readonly property var ecs: typeof Settings !== "undefined" && Settings !== null ? Settings.ECS : null
    property bool unitNm: ecs ? Number(ecs.getSetting(EcsSettings.UNITS_DISTANCE)) === 0 : true

    spacing: 2 * sf

    Connections {
        target: root.ecs
        ignoreUnknownSignals: true
        function onSettingChanged(key, value) {
            if (key === EcsSettings.UNITS_DISTANCE)
                root.unitNm = Number(value) === 0
        }
    }

    component Arrow: ImageColored {
        id: arrow
        signal clicked()
        anchors.horizontalCenter: parent.horizontalCenter
        width: 24 * sf
        height: 24 * sf
        source: "qrc:/common/images/Components/" + styles.paletteString + "/Open_tree.png"
        color: styles.bottomWidget.colorText
        opacity: enabled ? 1.0 : 0.5
        MouseArea {
            anchors.fill: parent
            onClicked: arrow.clicked()
        }
    }

    LabelSelka {
        objectName: "radarRangeLabel"
        anchors.horizontalCenter: parent.horizontalCenter
        text: qsTr("Radar image range")
    }
    Arrow {
        id: up
        objectName: "radarRangeUp"
        rotation: 180
        onClicked: root.upClicked()
    }
    LabelSelka {
        objectName: "radarRangeValue"
        anchors.horizontalCenter: parent.horizontalCenter
        height: implicitHeight
        horizontalAlignment: Text.AlignHCenter
        text: root.unitNm ? Number(root.value).toFixed(2) + "\n" + qsTr("NM")
                          : Methods.convertNMToKm(root.value).toFixed(2) + "\n" + qsTr("km")
    }
    Arrow {
        id: down
        objectName: "radarRangeDown"
        onClicked: root.downClicked()
    }
}
