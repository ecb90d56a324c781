import QtQuick 2.15

// Sends Return.
VirtKbdKey {
    iconName: "Enter"
    alternate: true
    mouse.onReleased: KeyboardModel.btnClicked(Qt.Key_Return)
}
