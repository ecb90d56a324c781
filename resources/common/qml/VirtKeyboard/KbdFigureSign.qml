import QtQuick 2.15

// Figures and signs.
Column {
    padding: 4
    spacing: 4
    SymbolRow { symbols: "1234567890".split("") }
    SymbolRow { symbols: "@#$_&-+()/".split("") }
    Row {
        spacing: 4
        VirtKbdSymbolBtn { width: 60 * sf; label: "=/<"; key: Qt.Key_Equal; alternate: true }
        SymbolRow { symbols: "*\"':;!?".split("") }
        VirtKbdImageBtn { width: 60 * sf; key: Qt.Key_Backspace; iconName: "BS" }
    }
    Row {
        spacing: 4
        VirtKbdCloseBtn {}
        VirtKbdSymbolBtn { width: 60 * sf; label: "abc"; key: Qt.Key_A; alternate: true }
        VirtKbdSymbolBtn { label: ","; key: Qt.Key_Comma }
        VirtKbdSpaceBtn { width: 120 * sf }
        VirtKbdSymbolBtn { label: "."; key: Qt.Key_Period }
        VirtKbdEnterBtn { width: 60 * sf }
    }
}
