import QtQuick 2.15

// Icon key (Backspace, Return) that repeats while held; the text says whether it is a repeat.
VirtKbdRepeatKey {
    id: imageKey
    property int key: Qt.Key_Backspace
    iconName: "BS"
    alternate: true
    onSend: KeyboardModel.btnClicked(imageKey.key, repeated ? "true" : "false")
}
