import QtQuick 2.15

// Switches the X keyboard to its next layout group.
VirtKbdKey {
    iconName: "Lang"
    alternate: true
    mouse.onReleased: KeyboardModel.btnClicked(9999)
}
