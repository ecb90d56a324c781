import QtQuick 2.15
import "qrc:/common/qml/Components"
import "qrc:/common/js/OutsideText.js" as OutsideText

// The permanent operator messages, in the order of their keys. The box is as wide as its longest
// message needs (at most 300 × sf) and folds to one short line on a click, so that the chart's
// labels beneath it can be read; a click on the folded line, or a new message, opens it again.
Item {
    id: root
    readonly property var messages: typeof MessagesModel !== "undefined" ? MessagesModel.permanentMessagesList : []
    property bool folded: false
    readonly property real widest: {
        var widest = 0
        for (var i = 0; i < messages.length; ++i)
            widest = Math.max(widest, metrics.advanceWidth(OutsideText.shown(messages[i])))
        return widest
    }
    width: folded ? foldedLabel.implicitWidth + 12 * sf : Math.min(300 * sf, widest + 12 * sf)
    implicitHeight: folded ? foldedLabel.implicitHeight + 6 * sf : list.contentHeight + 15 * sf
    height: implicitHeight
    visible: messages.length > 0
    // A message that was not there opens the box again; one taken away leaves it as it is.
    property var known: ({})
    onMessagesChanged: {
        var now = {}
        for (var i = 0; i < messages.length; ++i) {
            if (known[messages[i]] !== true)
                folded = false
            now[messages[i]] = true
        }
        known = now
    }

    FontMetrics {
        id: metrics
        font.family: fontBold.name
        font.bold: true
        font.pixelSize: 16 * sf
    }
    Rectangle {
        anchors.fill: parent
        color: styles.controls.colorMessageBackground
        opacity: 0.3
    }
    ListView {
        id: list
        visible: !root.folded
        anchors.fill: parent
        anchors.margins: 5 * sf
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
    MouseArea {
        anchors.fill: parent
        onClicked: root.folded = !root.folded
    }
}
