import QtQuick 2.15

// Shift: each touch toggles it.
VirtKbdKey {
    id: shift
    property bool latched: false
    iconName: "Shift"
    alternate: true
    down: latched || mouse.pressed
    mouse.onPressed: {
        latched = !latched
        KeyboardModel.btnClicked(Qt.Key_Shift, latched ? "true" : "false")
    }
}
