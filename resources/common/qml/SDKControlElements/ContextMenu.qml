import QtQuick 2.15

// Selection menu for the chart objects under the pointer; kept inside its parent's area.
Rectangle {
    id: root
    property real parentWidth: 1000
    property real parentHeight: 500
    signal itemPicked(int index)
    visible: false
    width: 280 * sf
    color: styles.controls.colorDialogBackground

    function open(px, py, names) {
        list.model = names
        height = Math.min(200, 30 * names.length) * sf
        x = parentWidth - px <= width + 10 * sf ? parentWidth - (width + 10 * sf) : px
        y = parentHeight - py <= height + 10 * sf ? parentHeight - (height + 10 * sf) : py
        visible = true
    }
    function close() { visible = false }

    ListView {
        id: list
        objectName: "contextMenuList"
        anchors.fill: parent
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        flickableDirection: Flickable.VerticalFlick
        delegate: Rectangle {
            width: 280 * sf
            height: 30 * sf
            color: styles.controls.colorDialogBackground
            Text {
                anchors.centerIn: parent
                text: modelData
                font.family: fontBold.name
                font.pixelSize: 18 * sf
                color: styles.controls.colorDialogTitleText
            }
            MouseArea {
                anchors.fill: parent
                onClicked: {
                    root.visible = false
                    root.itemPicked(index)
                }
            }
        }
    }
}
