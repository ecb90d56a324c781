import QtQuick 2.15

// Banner for the short information texts a view model sends with `showInfo(info)`; open for 3 s.
Rectangle {
    id: root
    property var target: null
    readonly property alias text: label.text
    readonly property alias timerRunning: closeTimer.running

    function show(info) {
        if (label.text === info && closeTimer.running && height > 0)
            return
        label.text = info
        closing.stop()
        opening.restart()
        closeTimer.restart()
    }
    function hide() {
        closeTimer.stop()
        opening.stop()
        closing.stop()
        height = 0
    }

    z: 1000
    height: 0
    clip: true
    color: styles.bottomWidget.colorBarBackground

    Connections {
        target: root.target
        ignoreUnknownSignals: true
        function onShowInfo(info) { root.show(info) }
    }
    NumberAnimation { id: opening; target: root; property: "height"; from: 0; to: label.implicitHeight; duration: 200 }
    NumberAnimation { id: closing; target: root; property: "height"; to: 0; duration: 200 }
    Timer {
        id: closeTimer
        interval: 3000
        onTriggered: closing.start()
    }
    Text {
        id: label
        width: root.width
        textFormat: Text.RichText
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignHCenter
        font.family: fontSemiBold.name
        font.pixelSize: 18 * sf
        color: styles.bottomWidget.colorTitleText
    }
    MouseArea {
        anchors.fill: parent
        onClicked: root.hide()
    }
}
