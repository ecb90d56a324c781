import QtQuick 2.15
import QtQuick.Controls 2.15

// Editable table cell: checks its text against its validator and input mask; a valid entry ends editing.
TextField {
    id: control
    property bool isValidate: true
    property bool rowSelected: typeof styleData !== "undefined" && styleData.selected === true
    readonly property bool keyboardVisible: activeFocus && !readOnly

    function validate() {
        isValidate = acceptableInput
        if (isValidate)
            focus = false
    }

    implicitHeight: 20 * sf
    implicitWidth: 100 * sf
    // The cell's whole height for the line: the style's vertical padding left less than a line,
    // and the text then stood at the top of the row.
    topPadding: 0
    bottomPadding: 0
    verticalAlignment: TextInput.AlignVCenter
    // A cell not being edited shows its text from the start, not scrolled to its end: a name longer
    // than the column read "5.12.2026 06:06:11" for "15.12.2026 06:06:11".
    autoScroll: activeFocus
    hoverEnabled: true
    font.family: fontSemiBold.name
    font.pixelSize: 12 * sf
    color: rowSelected ? styles.tableWidget.colorTextHighlighted : styles.tableWidget.colorText
    background: Rectangle {
        color: "transparent"
        border.width: !control.isValidate || control.hovered ? 1 : 0
        border.color: !control.isValidate ? "red" : styles.bottomWidget.colorTextControlBorder
    }

    onTextChanged: isValidate = true
    onActiveFocusChanged: if (!activeFocus) validate()
    onKeyboardVisibleChanged: KeyboardModel.isKeyboardVisible = keyboardVisible
    Component.onDestruction: if (keyboardVisible) KeyboardModel.isKeyboardVisible = false
    Keys.onReturnPressed: validate()
    Keys.onEnterPressed: validate()
    Keys.onEscapePressed: validate()
}
