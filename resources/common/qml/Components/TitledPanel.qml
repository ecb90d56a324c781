import QtQuick 2.15

// A framed panel in the dialog colours with its title centred; the subsystem views that are not
// yet complete show themselves this way.
Rectangle {
    property alias title: titleText.text
    color: styles.controls.colorDialogBackground
    border.color: styles.controls.colorDialogBorder
    border.width: 1
    clip: true
    Text {
        id: titleText
        anchors.centerIn: parent
        width: parent.width - 10
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        font.family: fontBold.name
        font.pixelSize: 16 * sf
        color: styles.controls.colorDialogTitleText
    }
}
