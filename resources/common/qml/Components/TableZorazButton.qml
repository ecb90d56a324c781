import QtQuick 2.15
import QtQuick.Controls 2.15

// Icon button of table rows and tool rows.
Button {
    id: control
    property url buttonIconSource: ""
    property bool buttonHighlighted: false
    property color buttonColor: buttonHighlighted ? "#D2E9E7" : (styles.palette === 0 ? "#0E1011" : "#AFC5C1")

    implicitWidth: 35 * sf
    implicitHeight: 25 * sf
    hoverEnabled: true
    opacity: enabled ? 1.0 : 0.5

    background: Rectangle {
        radius: 3
        color: control.buttonColor
        opacity: control.down ? 0.5 : (control.hovered ? 0.2 : 0.0)
    }
    contentItem: ImageColored {
        source: control.buttonIconSource
        color: control.buttonColor
        fillMode: Image.PreserveAspectFit
    }
}
