import QtQuick 2.15
import QtQuick.Controls 2.15

// Outlined button with a tinted icon or a text.
Button {
    id: control
    property url buttonIconSource: ""
    property bool buttonHighlighted: false
    property color buttonColor: buttonHighlighted ? styles.bottomWidget.colorControlTextHighlited
                                                  : styles.bottomWidget.colorControlText
    property color textColor: buttonColor
    property int borderWidth: 2
    readonly property real contentWidth: (contentLoader.item ? contentLoader.item.implicitWidth : 0) + 14

    implicitWidth: 35 * sf
    implicitHeight: 25 * sf
    hoverEnabled: true
    opacity: enabled ? 1.0 : 0.3
    scale: down ? 0.9 : 1.0
    Behavior on scale { NumberAnimation { duration: 100; easing.type: Easing.InOutQuad } }

    Component {
        id: iconContent
        ImageColored {
            source: control.buttonIconSource
            color: control.buttonColor
            implicitWidth: control.height - 8
            implicitHeight: control.height - 8
        }
    }
    Component {
        id: textContent
        Text {
            text: control.text
            font.family: fontBold.name
            font.bold: true
            font.pixelSize: 16 * sf
            color: control.textColor
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
    }

    background: Rectangle {
        color: "transparent"
        border.width: control.borderWidth
        border.color: control.buttonColor
        Rectangle {
            anchors.fill: parent
            anchors.margins: control.borderWidth
            color: control.buttonColor
            opacity: control.down ? 0.5 : (control.hovered ? 0.2 : 0.0)
        }
    }
    // The content is rebuilt whenever the text or the icon changes.
    contentItem: Item {
        Loader {
            id: contentLoader
            anchors.centerIn: parent
            sourceComponent: control.buttonIconSource.toString() !== "" ? iconContent : textContent
        }
    }
}
