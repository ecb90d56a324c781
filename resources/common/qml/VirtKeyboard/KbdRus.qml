import QtQuick 2.15

// Russian letters; each key sends the code of the Latin key at its place of the standard layout.
Column {
    padding: 4
    spacing: 4
    LetterRow {
        letters: "ёйцукенгшщзх".split("")
        keys: [Qt.Key_Atilde, Qt.Key_Q, Qt.Key_W, Qt.Key_E, Qt.Key_R, Qt.Key_T, Qt.Key_Y, Qt.Key_U, Qt.Key_I,
               Qt.Key_O, Qt.Key_P, Qt.Key_BraceLeft]
        longPress: "~1234567890".split("")
    }
    LetterRow {
        letters: "фывапролджэъ".split("")
        keys: [Qt.Key_A, Qt.Key_S, Qt.Key_D, Qt.Key_F, Qt.Key_G, Qt.Key_H, Qt.Key_J, Qt.Key_K, Qt.Key_L,
               Qt.Key_Semicolon, Qt.Key_Apostrophe, Qt.Key_BraceRight]
    }
    Row {
        spacing: 4
        VirtKbdShiftBtn {}
        LetterRow {
            letters: "ячсмитьбю".split("")
            keys: [Qt.Key_Z, Qt.Key_X, Qt.Key_C, Qt.Key_V, Qt.Key_B, Qt.Key_N, Qt.Key_M, Qt.Key_Comma, Qt.Key_Period]
        }
        VirtKbdImageBtn { key: Qt.Key_Backspace; iconName: "BS" }
    }
    Row {
        spacing: 4
        VirtKbdCloseBtn {}
        VirtKbdSymbolBtn { width: 60 * sf; label: "?123"; key: Qt.Key_Question; alternate: true }
        VirtKbdSymbolBtn { label: "/"; key: Qt.Key_Slash }
        VirtKbdLanguageBtn {}
        VirtKbdSpaceBtn { width: 150 * sf; label: "русский" }
        VirtKbdSymbolBtn { label: "."; key: Qt.Key_Period }
        VirtKbdEnterBtn { width: 60 * sf }
    }
}
