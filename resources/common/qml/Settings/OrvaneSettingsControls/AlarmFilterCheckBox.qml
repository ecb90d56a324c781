import QtQuick 2.15
import QtQuick.Controls 2.15

// A check box bound to one key of the grounding-check settings. It shows the stored value once
// it is complete, unless its state follows a group of children (`follows`) or is partly checked;
// from then on it stores true for checked or partly checked and false for unchecked.
CheckBox {
    id: box
    property var source: typeof Settings !== "undefined" && Settings ? Settings.GroundingCheck : null
    property int setting: -1
    property bool follows: false
    property bool ready: false

    padding: 2 * sf
    spacing: 8 * sf
    opacity: enabled ? 1.0 : 0.5

    Component.onCompleted: {
        if (source && !follows && checkState !== Qt.PartiallyChecked)
            checked = Boolean(source.getSetting(setting))
        ready = true
    }
    onCheckStateChanged: {
        if (ready && source)
            source.setSetting(setting, checkState !== Qt.Unchecked)
    }

    indicator: Rectangle {
        x: box.leftPadding
        anchors.verticalCenter: parent.verticalCenter
        width: 20 * sf
        height: 20 * sf
        color: styles.controls.colorBackground
        border.width: box.hovered ? 1 : 0
        border.color: styles.controls.colorBorder
        Rectangle {
            anchors.centerIn: parent
            width: parent.width / 2
            height: box.checkState === Qt.PartiallyChecked ? parent.height / 5 : parent.height / 2
            visible: box.checkState !== Qt.Unchecked
            color: styles.controls.colorCheckBoxIndicator
        }
    }
    contentItem: Text {
        leftPadding: box.indicator.width + box.spacing
        verticalAlignment: Text.AlignVCenter
        text: box.text
        wrapMode: Text.WordWrap
        font.family: fontRegular.name
        font.pixelSize: 14 * sf
        color: styles.bottomWidget.colorText
    }
}
