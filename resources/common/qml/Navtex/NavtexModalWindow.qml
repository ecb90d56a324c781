import QtQuick 2.15
import QtQuick.Controls 2.15
import "../Components"
import "qrc:/common/js/OutsideText.js" as OutsideText

// The floating message window: the loaded message's text, which the operator may edit, moved
// into the user object being made ("Info to Usr Obj", "Coords to Usr Obj"). Message texts come
// from outside and are shown as plain text.
Rectangle {
    id: window
    visible: false
    width: 500 * sf
    height: 200 * sf
    color: styles.controls.colorDialogBackground
    border.color: styles.controls.colorDialogBorder
    border.width: 1
    clip: true

    readonly property real minWidth: 350 * sf
    readonly property real maxWidth: 800 * sf
    readonly property real minHeight: 200 * sf
    readonly property real maxHeight: 600 * sf
    // The right-hand panel of the main window, which the window's right edge stays clear of.
    property real rightPanelWidth: 0
    readonly property alias text: messageText.text

    function open() { visible = true }
    function close() { visible = false }
    // After a drag or a resize the window lies within the main window again.
    function keepInside() {
        if (!parent)
            return
        if (x < 0)
            x = 0
        if (y < 0)
            y = 0
        if (x + width > parent.width - rightPanelWidth)
            x = parent.width - width
        if (y + height > parent.height)
            y = parent.height - height
    }
    // Sizes that reach or pass a bound are not taken.
    function resizeBy(dx, dy) {
        var w = width + dx
        var h = height + dy
        if (w > minWidth && w < maxWidth)
            width = w
        if (h > minHeight && h < maxHeight)
            height = h
    }

    Connections {
        target: NavtexModel
        function onMessageLoaded() {
            var message = NavtexModel.getReadMessage()
            messageText.text = message ? OutsideText.shown(message.messageBody, true) : ""
        }
    }

    Rectangle {
        id: titleBar
        anchors { top: parent.top; left: parent.left; right: parent.right }
        height: 24 * sf
        color: styles.bottomWidget.colorBarBackground
        MouseArea {
            objectName: "navtexWindowTitle"
            anchors.fill: parent
            drag.target: window
            onReleased: window.keepInside()
        }
        Text {
            anchors.centerIn: parent
            text: qsTr("Navtex message")
            font.family: fontSemiBold.name
            font.pixelSize: 16 * sf
            color: styles.bottomWidget.colorTitleText
        }
        ImageButton {
            objectName: "navtexWindowClose"
            anchors { right: parent.right; rightMargin: 6 * sf; verticalCenter: parent.verticalCenter }
            width: 18 * sf
            height: width
            source: "qrc:/common/images/Components/" + styles.paletteString + "/X.png"
            color: styles.bottomWidget.colorImageButton
            onClicked: window.close()
        }
    }

    Flickable {
        anchors { top: titleBar.bottom; left: parent.left; right: parent.right; bottom: info.top; margins: 6 * sf }
        clip: true
        ScrollBar.vertical: ScrollBar {}
        TextArea.flickable: TextAreaSelka {
            id: messageText
            objectName: "navtexWindowText"
            textFormat: TextEdit.PlainText
            wrapMode: TextEdit.Wrap
            font.pixelSize: 14 * sf
            onTextChanged: NavtexModel.setEditedText(text)
        }
    }

    ShowInfoSelka {
        id: info
        objectName: "navtexWindowInfo"
        anchors { left: parent.left; right: parent.right; bottom: bottomBar.top }
        target: NavtexModel
    }

    Rectangle {
        id: bottomBar
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 30 * sf
        color: styles.bottomWidget.colorBarBackground
        Row {
            anchors.centerIn: parent
            spacing: 10 * sf
            BarButtonSelka {
                objectName: "infoToUserObject"
                width: 150 * sf
                height: 24 * sf
                text: qsTr("Info to Usr Obj")
                onClicked: NavtexModel.infoToUO()
            }
            BarButtonSelka {
                objectName: "coordsToUserObject"
                width: 150 * sf
                height: 24 * sf
                enabled: !NavtexModel.parsingActive
                text: qsTr("Coords to Usr Obj")
                onClicked: NavtexModel.parseCoordsToUO()
            }
        }
    }

    // The grip in the lower right corner.
    MouseArea {
        id: grip
        objectName: "navtexWindowGrip"
        property point pressedAt
        anchors { right: parent.right; bottom: parent.bottom }
        width: 14 * sf
        height: 14 * sf
        cursorShape: Qt.SizeFDiagCursor
        onPressed: pressedAt = Qt.point(mouse.x, mouse.y)
        onPositionChanged: window.resizeBy(mouse.x - pressedAt.x, mouse.y - pressedAt.y)
        onReleased: window.keepInside()
        Canvas {
            anchors.fill: parent
            onPaint: {
                var ctx = getContext("2d")
                ctx.strokeStyle = styles.bottomWidget.colorTitleText
                ctx.lineWidth = 1
                for (var i = 1; i <= 3; ++i) {
                    ctx.beginPath()
                    ctx.moveTo(width * i / 4, height)
                    ctx.lineTo(width, height * i / 4)
                    ctx.stroke()
                }
            }
        }
    }
}
