import QtQuick 2.15

// Letter key: its label, the shift label while shift is on; held 1000 ms it sends its long-press label
// once and nothing on release.
VirtKbdKey {
    id: letter
    property int key: 0
    property string shiftLabel: label.toUpperCase()
    property string longPressLabel: ""
    property bool longPressSent: false
    readonly property bool shifted: typeof isShift !== "undefined" && isShift === true

    shownLabel: shifted ? shiftLabel : label

    Text {
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 2
        text: letter.longPressLabel
        font.pixelSize: 9 * sf
        color: letter.textColor
    }
    Timer {
        id: longPress
        interval: 1000
        onTriggered: {
            letter.longPressSent = true
            KeyboardModel.btnClicked(letter.key, letter.longPressLabel)
        }
    }
    mouse.onPressed: {
        longPressSent = false
        if (longPressLabel !== "")
            longPress.restart()
    }
    mouse.onReleased: {
        longPress.stop()
        if (!longPressSent)
            KeyboardModel.btnClicked(letter.key, shownLabel)
    }
}
