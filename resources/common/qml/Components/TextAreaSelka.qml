import QtQuick 2.15
import QtQuick.Controls 2.15

// Multi-line text entry.
TextArea {
    id: control
    readonly property bool keyboardVisible: activeFocus && !readOnly

    implicitHeight: 20 * sf
    implicitWidth: 100 * sf
    wrapMode: TextEdit.Wrap
    hoverEnabled: true
    font.family: fontSemiBold.name
    font.bold: true
    font.pixelSize: 12 * sf
    color: styles.controls.colorText
    selectByMouse: true
    opacity: enabled ? 1.0 : 0.3

    background: Rectangle {
        color: styles.controls.colorBackground
        border.width: control.hovered ? 1 : 0
        border.color: styles.bottomWidget.colorTextControlBorder
    }

    onVisibleChanged: if (!visible) focus = false
    onKeyboardVisibleChanged: KeyboardModel.isKeyboardVisible = keyboardVisible
    Component.onDestruction: if (keyboardVisible) KeyboardModel.isKeyboardVisible = false
    Keys.onEscapePressed: focus = false
}
