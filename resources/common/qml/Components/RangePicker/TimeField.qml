import QtQuick 2.15
import ".."

// "HH:mm" entry of the range picker: hours 00-23 and minutes 00-59 as they are typed.
TextEditSelka {
    id: field
    signal timeEdited(string time)

    implicitWidth: 60
    inputMask: "00:00"
    validator: RegularExpressionValidator { regularExpression: /^([01][0-9]|2[0-3]):[0-5][0-9]$/ }
    onTextEdited: if (acceptableInput) timeEdited(text)
    onActiveFocusChanged: if (!activeFocus && acceptableInput) timeEdited(text)
    Keys.onReturnPressed: focus = false
    Keys.onEscapePressed: focus = false
}
