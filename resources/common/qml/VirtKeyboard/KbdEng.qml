import QtQuick 2.15

// English letters.
Column {
    id: page
    function codes(letters) {
        return letters.split("").map(function(c) { return Qt.Key_A + c.toUpperCase().charCodeAt(0) - 65 })
    }
    padding: 4
    spacing: 4
    LetterRow { letters: "qwertyuiop".split(""); keys: page.codes("qwertyuiop"); longPress: "1234567890".split("") }
    LetterRow { letters: "asdfghjkl".split(""); keys: page.codes("asdfghjkl") }
    Row {
        spacing: 4
        VirtKbdShiftBtn {}
        LetterRow { letters: "zxcvbnm".split(""); keys: page.codes("zxcvbnm") }
        VirtKbdImageBtn { key: Qt.Key_Backspace; iconName: "BS" }
    }
    Row {
        spacing: 4
        VirtKbdCloseBtn {}
        VirtKbdSymbolBtn { width: 60 * sf; label: "?123"; key: Qt.Key_Question; alternate: true }
        VirtKbdSymbolBtn { label: "/"; key: Qt.Key_Slash }
        VirtKbdLanguageBtn {}
        VirtKbdSpaceBtn { width: 120 * sf; label: qsTr("english") }
        VirtKbdSymbolBtn { label: "."; key: Qt.Key_Period }
        VirtKbdEnterBtn { width: 60 * sf }
    }
}
