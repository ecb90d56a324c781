import QtQuick 2.15

// Space bar, repeating while held.
VirtKbdRepeatKey {
    height: 30 * sf
    alternate: true
    onSend: KeyboardModel.btnClicked(Qt.Key_Space, " ")
}
