import QtQuick 2.15

// Title text of the small dialogs: centred and word-wrapped.
Text {
    font.family: fontBold.name
    font.bold: true
    font.pixelSize: 14 * sf
    color: styles.controls.colorDialogTitleText
    horizontalAlignment: Text.AlignHCenter
    wrapMode: Text.WordWrap
}
