import QtQuick 2.15

// On/off switch: a click only emits `clicked`; the owner sets `active`.
Item {
    id: root
    property bool active: false
    property bool isTableColors: false
    readonly property alias indicator: knob
    readonly property QtObject colors: isTableColors ? styles.tableWidget : styles.controls
    signal clicked()

    implicitWidth: 32 * sf
    implicitHeight: 20 * sf
    opacity: enabled ? 1.0 : 0.5

    Rectangle {
        anchors.fill: parent
        radius: 10
        color: root.active ? root.colors.colorSwitchBackgroundOn : root.colors.colorSwitchBackgroundOff
        border.width: root.active ? 0 : 2
        border.color: root.active ? root.colors.colorSwitchBorderOn : root.colors.colorSwitchBorderOff
    }
    Rectangle {
        id: knob
        width: root.height / 2
        height: width
        radius: width / 2
        anchors.verticalCenter: parent.verticalCenter
        x: root.active ? root.width - width - 4 : 4
        color: root.active ? root.colors.colorSwitchHandlerOn : root.colors.colorSwitchHandlerOff
        Behavior on x { NumberAnimation { duration: 100 } }
    }
    MouseArea {
        anchors.fill: parent
        onClicked: root.clicked()
    }
}
