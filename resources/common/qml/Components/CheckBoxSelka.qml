import QtQuick 2.15

// Check box with an optional text; only the box reacts to the pointer.
Item {
    id: root
    property bool checked: false
    property bool ignoreClick: false
    property bool isTextLeft: false
    property alias text: label.text
    property alias textColor: label.color
    property alias font: label.font
    property int tooltipId: -1
    property real spacing: 5
    signal clicked()

    implicitWidth: box.width + (label.visible ? spacing + label.implicitWidth : 0)
    implicitHeight: Math.max(box.height, label.visible ? label.height : 0)
    opacity: enabled ? 1.0 : 0.5

    Rectangle {
        id: box
        width: 20 * sf
        height: 20 * sf
        anchors.verticalCenter: parent.verticalCenter
        x: root.isTextLeft && label.visible ? label.implicitWidth + root.spacing : 0
        color: styles.controls.colorBackground
        // Always outlined, and a tick across most of the box: ticked and unticked read apart at a
        // glance (a filled square read as a pale or a full box, not as a choice made).
        border.width: mouse.containsMouse ? 2 : 1
        border.color: styles.controls.colorBorder

        ImageColored {
            objectName: "checkMark"
            anchors.fill: parent
            imageMargins: 2 * sf
            visible: root.checked
            color: styles.controls.colorCheckBoxIndicator
            source: "qrc:/common/icons/check.svg"
        }
        MouseArea {
            id: mouse
            anchors.fill: parent
            hoverEnabled: true
            onClicked: {
                root.forceActiveFocus()
                if (!root.ignoreClick)
                    root.checked = !root.checked
                root.clicked()
            }
        }
    }
    LabelSelka {
        id: label
        visible: text !== ""
        anchors.verticalCenter: parent.verticalCenter
        x: root.isTextLeft ? 0 : box.width + root.spacing
        tooltipId: root.tooltipId
    }
}
