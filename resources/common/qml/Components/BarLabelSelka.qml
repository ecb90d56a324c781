import QtQuick 2.15

// Caption in bars.
Text {
    font.family: fontBold.name
    font.bold: true
    font.pixelSize: 16 * sf
    horizontalAlignment: Text.AlignLeft
    verticalAlignment: Text.AlignVCenter
    color: styles.bottomWidget.colorBarButtonUnhovered
}
