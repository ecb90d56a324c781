import QtQuick 2.15
import "qrc:/common/qml/Components"
import "qrc:/common/js/OutsideText.js" as OutsideText

// The permanent operator messages, in the order of their keys. The box lies over the chart's top
// right, where target labels are drawn: it stays folded to one short line with the count of the
// messages until the officer opens it with a click, and a click folds it again, as its last line
// says. Open, it is as wide as its longest message needs (at most 300 × sf).
Item {
    id: root
    readonly property var messages: typeof MessagesModel !== "undefined" ? MessagesModel.permanentMessagesList : []
    property bool folded: true
    readonly property real widest: {
        var widest = 0
        for (var i = 0; i < messages.length; ++i)
            widest = Math.max(widest, metrics.advanceWidth(OutsideText.shown(messages[i])))
        return widest
    }
    width: folded ? foldedLabel.implicitWidth + 12 * sf
                  : Math.min(300 * sf, Math.max(widest, foldHint.implicitWidth) + 12 * sf)
    implicitHeight: folded ? foldedLabel.implicitHeight + 6 * sf
                           : list.contentHeight + foldHint.implicitHeight + 18 * sf
    height: implicitHeight
    visible: messages.length > 0

    FontMetrics {
        id: metrics
        font.family: fontBold.name
        font.bold: true
        font.pixelSize: 16 * sf
    }
    // Folded, the one short line lets the chart show through; open, the texts must read over
    // target labels and lines, so nothing shows through it.
    Rectangle {
        objectName: "permanentMessagesBackground"
        anchors.fill: parent
        color: styles.controls.colorMessageBackground
        opacity: root.folded ? 0.3 : 1.0
    }
    ListView {
        id: list
        visible: !root.folded
        anchors { fill: parent; margins: 5 * sf; bottomMargin: foldHint.implicitHeight + 8 * sf }
        spacing: 3 * sf
        boundsBehavior: Flickable.StopAtBounds
        interactive: false
        model: root.messages
        delegate: LabelSelka {
            width: ListView.view.width
            height: implicitHeight
            text: OutsideText.shown(modelData)
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            font.pixelSize: 16 * sf
            color: styles.controls.colorMessageText
        }
    }
    LabelSelka {
        id: foldedLabel
        objectName: "permanentMessagesFolded"
        visible: root.folded
        anchors.centerIn: parent
        text: root.messages.length === 1 ? qsTr("1 message") : qsTr("%1 messages").arg(root.messages.length)
        font.pixelSize: 14 * sf
        color: styles.controls.colorMessageText
    }
    LabelSelka {
        id: foldHint
        objectName: "permanentMessagesFoldHint"
        visible: !root.folded
        anchors { right: parent.right; bottom: parent.bottom; margins: 5 * sf }
        text: qsTr("Click to fold")
        font.pixelSize: 12 * sf
        font.bold: false
        color: styles.controls.colorMessageText
    }
    MouseArea {
        anchors.fill: parent
        onClicked: root.folded = !root.folded
    }
}
