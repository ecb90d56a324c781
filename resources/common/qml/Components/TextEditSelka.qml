import QtQuick 2.15
import QtQuick.Controls 2.15

// Single-line text entry that checks its text against its validator and input mask.
TextField {
    id: control
    property bool isValidate: true
    // The on-screen keyboard follows the focus of an entry that is not read-only.
    readonly property bool keyboardVisible: activeFocus && !readOnly

    function validate() {
        isValidate = acceptableInput
    }

    implicitHeight: 24 * sf
    implicitWidth: 100 * sf
    leftPadding: 5
    rightPadding: 5
    topPadding: 2
    bottomPadding: 0
    hoverEnabled: true
    font.family: fontSemiBold.name
    font.bold: true
    font.pixelSize: 12 * sf
    color: styles.controls.colorText
    horizontalAlignment: TextInput.AlignLeft
    verticalAlignment: TextInput.AlignVCenter
    selectByMouse: true
    opacity: enabled ? 1.0 : 0.5

    background: Rectangle {
        color: styles.controls.colorBackground
        border.width: !control.isValidate || control.hovered ? 1 : 0
        border.color: !control.isValidate ? "red" : styles.bottomWidget.colorTextControlBorder
    }

    onTextChanged: isValidate = true
    onActiveFocusChanged: if (!activeFocus) validate()
    onVisibleChanged: if (!visible) focus = false
    onKeyboardVisibleChanged: KeyboardModel.isKeyboardVisible = keyboardVisible
    Component.onDestruction: if (keyboardVisible) KeyboardModel.isKeyboardVisible = false
    Keys.onReturnPressed: validate()
    Keys.onEnterPressed: validate()
    Keys.onEscapePressed: validate()
}
