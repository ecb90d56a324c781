import QtQuick 2.15
import QtQuick.Controls 2.15
import "qrc:/common/qml/Components"
import "qrc:/common/js/OutsideText.js" as OutsideText

// The reading page: the current message's text. Message texts come from outside and are shown as
// plain text.
Item {
    id: page
    // The current message; a later load replaces (and deletes) the one shown.
    property var message: NavtexModel.getReadMessage()

    Connections {
        target: NavtexModel
        function onMessageLoaded() { page.message = NavtexModel.getReadMessage() }
    }

    Flickable {
        anchors.fill: parent
        anchors.margins: 10 * sf
        clip: true
        ScrollBar.vertical: ScrollBar {}
        TextArea.flickable: TextArea {
            objectName: "navtexMessageText"
            readOnly: true
            textFormat: TextEdit.PlainText
            wrapMode: TextEdit.Wrap
            selectByMouse: true
            text: page.message ? OutsideText.shown(page.message.messageBody, true) : ""
            font.family: fontDroid.name
            font.pixelSize: 16 * sf
            color: styles.controls.colorText
            background: Item {}
        }
    }
}
