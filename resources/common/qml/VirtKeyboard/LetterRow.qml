import QtQuick 2.15

// A row of letter keys: `letters` the labels, `keys` their key codes, `longPress` the long-press labels.
Row {
    id: row
    property var letters: []
    property var keys: []
    property var longPress: []
    spacing: 4
    Repeater {
        model: row.letters.length
        delegate: VirtKbdLetterBtn {
            label: row.letters[index]
            key: row.keys[index]
            longPressLabel: index < row.longPress.length ? row.longPress[index] : ""
        }
    }
}
