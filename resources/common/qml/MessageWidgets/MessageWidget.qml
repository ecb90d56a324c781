import QtQuick 2.15
import "qrc:/common/qml/Components"

// The newest timed operator message with its age and a button that hides it. The widget lies over
// the chart's top right, where target labels are drawn: a message comes in folded to one short line
// with its age until the officer opens it with a click, and a click folds it again, as its bottom
// line says. The widget stays as the officer left it while messages follow one another.
Item {
    id: root
    property bool folded: true
    width: folded ? foldedLabel.implicitWidth + 12 * sf : 300 * sf
    height: !visible ? 0
                     : folded ? foldedLabel.implicitHeight + 6 * sf
                              : messageText.height + hideButton.height + 15 * sf
    visible: false

    // "+ hh:mm:ss", leaving out zero hours and minutes; every part two digits.
    function ageText(sec) {
        var hours = Math.floor(sec / 3600)
        var minutes = Math.floor(sec / 60) - 60 * hours
        var seconds = sec % 60
        var pad = function(n) { return n < 10 ? "0" + n : "" + n }
        var text = "+ "
        if (hours > 0)
            text += pad(hours) + ":"
        if (minutes > 0)
            text += pad(minutes) + ":"
        return text + pad(seconds)
    }

    Connections {
        target: typeof MessagesModel !== "undefined" ? MessagesModel : null
        function onShowMessage(message) {
            if (!root.visible)
                root.folded = true
            root.visible = message !== ""
            messageText.text = message
            timeLabel.text = ""
        }
        function onMessageTimeChanged(sec) { timeLabel.text = root.ageText(sec) }
    }

    // Folded, the one short line lets the chart show through; open, the text must read over
    // target labels and lines, so nothing shows through it.
    Rectangle {
        objectName: "messageBackground"
        anchors.fill: parent
        color: styles.controls.colorMessageBackground
        opacity: root.folded ? 0.3 : 1.0
    }
    // Under the hide button, which takes its own clicks.
    MouseArea {
        anchors.fill: parent
        onClicked: root.folded = !root.folded
    }
    LabelSelka {
        id: foldedLabel
        objectName: "messageFolded"
        visible: root.folded
        anchors.centerIn: parent
        text: timeLabel.text === "" ? qsTr("New message") : qsTr("New message %1").arg(timeLabel.text)
        font.pixelSize: 14 * sf
        color: styles.controls.colorMessageText
    }
    LabelSelka {
        id: messageText
        objectName: "messageText"
        visible: !root.folded
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 5 * sf }
        height: contentHeight < 30 * sf ? 30 * sf : contentHeight + 5 * sf
        wrapMode: Text.WrapAtWordBoundaryOrAnywhere
        font.pixelSize: 16 * sf
        font.weight: Font.Medium
        color: styles.controls.colorMessageText
    }
    ZorazButtonSelka {
        id: hideButton
        objectName: "hideMessageButton"
        visible: !root.folded
        width: 40 * sf
        height: 27 * sf
        buttonIconSource: "qrc:/common/icons/close.svg"
        anchors { right: messageText.right; bottom: parent.bottom; bottomMargin: 5 * sf }
        onClicked: {
            if (typeof MessagesModel !== "undefined")
                MessagesModel.removeNewestMessage()
            forceActiveFocus()
        }
    }
    LabelSelka {
        id: timeLabel
        objectName: "messageTime"
        visible: !root.folded
        anchors { left: parent.left; bottom: parent.bottom; margins: 5 * sf }
        font.pixelSize: 14 * sf
        font.weight: Font.Light
        color: styles.controls.colorMessageText
    }
    LabelSelka {
        id: foldHint
        objectName: "messageFoldHint"
        visible: !root.folded
        anchors { right: hideButton.left; rightMargin: 8 * sf; verticalCenter: hideButton.verticalCenter }
        text: qsTr("Click to fold")
        font.pixelSize: 12 * sf
        font.bold: false
        color: styles.controls.colorMessageText
    }
}
