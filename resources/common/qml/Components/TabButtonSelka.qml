import QtQuick 2.15
import QtQuick.Controls 2.15

// Tab of a tab bar.
TabButton {
    id: control
    property bool isCurrentTab: false

    implicitHeight: 25 * sf
    height: 25 * sf
    hoverEnabled: true
    opacity: enabled ? 1.0 : 0.5

    contentItem: Text {
        text: control.text
        font.family: fontBold.name
        font.bold: true
        font.pixelSize: 16 * sf
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: control.isCurrentTab ? styles.bottomWidget.colorButtonTextPressed : styles.bottomWidget.colorButtonText
    }
    background: Rectangle {
        color: control.isCurrentTab ? styles.bottomWidget.colorButtonBackgroundPressed
                                    : styles.bottomWidget.colorButtonBackground
        border.width: control.hovered ? 1 : 0
        border.color: styles.bottomWidget.colorButtonBorder
    }
}
