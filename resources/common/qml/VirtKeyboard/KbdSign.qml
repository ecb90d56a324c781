import QtQuick 2.15

// Signs.
Column {
    padding: 4
    spacing: 4
    SymbolRow { symbols: ["~", "`", "|", "√", "π", "÷", "×", "¶", "Δ", "/"] }
    SymbolRow { symbols: ["£", "¢", "€", "¥", "^", "°", "=", "{", "}", "\\"] }
    Row {
        spacing: 4
        VirtKbdSymbolBtn { width: 60 * sf; label: "?123"; key: Qt.Key_Question; alternate: true }
        SymbolRow { symbols: ["%", "©", "®", "™", "✓", "[", "]"] }
        VirtKbdImageBtn { width: 60 * sf; key: Qt.Key_Backspace; iconName: "BS" }
    }
    Row {
        spacing: 4
        VirtKbdCloseBtn {}
        VirtKbdSymbolBtn { width: 60 * sf; label: "abc"; key: Qt.Key_A; alternate: true }
        VirtKbdSymbolBtn { label: "<"; key: Qt.Key_Less }
        VirtKbdSpaceBtn { width: 120 * sf; label: " " }
        VirtKbdSymbolBtn { label: ">"; key: Qt.Key_Greater }
        VirtKbdImageBtn { width: 60 * sf; key: Qt.Key_Return; iconName: "Enter" }
    }
}
