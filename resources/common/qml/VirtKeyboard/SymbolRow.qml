import QtQuick 2.15

// A row of sign or figure keys sending their characters.
Row {
    id: row
    property var symbols: []
    spacing: 4
    Repeater {
        model: row.symbols.length
        delegate: VirtKbdSymbolBtn {
            label: row.symbols[index]
            key: row.symbols[index].charCodeAt(0)
        }
    }
}
