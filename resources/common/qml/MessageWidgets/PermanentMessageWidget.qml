import QtQuick 2.15
import "qrc:/common/qml/Components"

// The permanent operator messages, in the order of their keys.
Item {
    id: root
    readonly property var messages: typeof MessagesModel !== "undefined" ? MessagesModel.permanentMessagesList : []
    width: 300 * sf
    implicitHeight: list.contentHeight + 15 * sf
    height: implicitHeight
    visible: messages.length > 0

    Rectangle {
        anchors.fill: parent
        color: styles.controls.colorMessageBackground
        opacity: 0.3
    }
    ListView {
        id: list
        anchors.fill: parent
        anchors.margins: 5 * sf
        spacing: 3 * sf
        boundsBehavior: Flickable.StopAtBounds
        model: root.messages
        delegate: LabelSelka {
            width: ListView.view.width
            height: implicitHeight
            text: modelData
            wrapMode: Text.WordWrap
            font.pixelSize: 16 * sf
            font.weight: Font.Medium
            color: styles.controls.colorMessageText
        }
    }
}
