import QtQuick 2.15
import "qrc:/common/qml/Components"

// The newest timed operator message with its age and a button that hides it.
Item {
    id: root
    width: 300 * sf
    height: visible ? messageText.height + hideButton.height + 15 * sf : 0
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
            root.visible = message !== ""
            messageText.text = message
            timeLabel.text = ""
        }
        function onMessageTimeChanged(sec) { timeLabel.text = root.ageText(sec) }
    }

    Rectangle {
        anchors.fill: parent
        color: styles.controls.colorMessageBackground
        opacity: 0.3
    }
    LabelSelka {
        id: messageText
        objectName: "messageText"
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
        anchors { left: parent.left; bottom: parent.bottom; margins: 5 * sf }
        font.pixelSize: 14 * sf
        font.weight: Font.Light
        color: styles.controls.colorMessageText
    }
}
