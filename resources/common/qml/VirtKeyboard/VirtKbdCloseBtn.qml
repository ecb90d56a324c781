import QtQuick 2.15

// Sends Escape: the entry gives up the focus, which hides the keyboard.
VirtKbdKey {
    iconName: "Keyboard"
    alternate: true
    mouse.onReleased: KeyboardModel.btnClicked(Qt.Key_Escape)
}
