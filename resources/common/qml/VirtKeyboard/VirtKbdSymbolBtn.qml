import QtQuick 2.15

// Sign or figure key: sends its label as the text when released.
VirtKbdKey {
    id: symbol
    property int key: 0
    mouse.onReleased: KeyboardModel.btnClicked(symbol.key, symbol.label)
}
