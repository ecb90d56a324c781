import QtQuick 2.15
import QtQuick.Controls 2.15

// Export chooser: the share icon opens a row of the USB, chat and common-export icons.
Item {
    id: root
    property bool opened: false
    property bool chatVisible: true
    property bool usbVisible: true
    property bool commonExportVisible: false
    property string toolTipShareText: qsTr("Export")
    property string toolTipUSBText: qsTr("USB")
    // The icons' tint: the dark bar's, or the window buttons' where the control lies on a light top bar.
    property bool onLightBar: false
    readonly property color iconColor: onLightBar ? styles.bottomWidget.colorImageButton
                                                  : styles.bottomWidget.colorBarButtonUnhovered
    readonly property string imageFolder: "qrc:/common/images/Components/" + styles.paletteString + "/"
    signal usbExportClicked()
    signal chatExportClicked()
    signal commonExportClicked()

    width: 200
    height: 30
    onVisibleChanged: if (visible) opened = false

    ImageButton {
        id: share
        width: root.height
        height: root.height
        source: root.imageFolder + "share.png"
        color: root.iconColor
        onClicked: root.opened = !root.opened
        ToolTip.visible: hovered
        ToolTip.delay: Qt.styleHints.mousePressAndHoldInterval
        ToolTip.text: root.toolTipShareText
    }
    ImageButton {
        id: usb
        visible: root.usbVisible
        enabled: root.opened
        width: root.height
        height: root.height
        x: root.opened ? share.width + 5 : 0
        opacity: root.opened ? 1 : 0
        source: root.imageFolder + "usb.png"
        color: root.iconColor
        onClicked: root.usbExportClicked()
        Behavior on x { NumberAnimation { duration: 300 } }
        Behavior on opacity { NumberAnimation { duration: 300 } }
        ToolTip.visible: hovered && root.opened
        ToolTip.delay: Qt.styleHints.mousePressAndHoldInterval
        ToolTip.text: root.toolTipUSBText
    }
    ImageButton {
        id: chat
        visible: root.chatVisible
        enabled: root.opened
        width: root.height
        height: root.height
        x: root.opened ? usb.x + usb.width + 5 : 0
        opacity: root.opened ? 1 : 0
        source: root.imageFolder + "chat.png"
        color: root.iconColor
        onClicked: root.chatExportClicked()
        Behavior on x { NumberAnimation { duration: 300 } }
        Behavior on opacity { NumberAnimation { duration: 300 } }
    }
    ImageButton {
        visible: root.commonExportVisible
        enabled: root.opened
        width: root.height
        height: root.height
        x: root.opened ? chat.x + chat.width + 5 : 0
        opacity: root.opened ? 1 : 0
        source: root.imageFolder + "Export.png"
        color: root.iconColor
        onClicked: root.commonExportClicked()
        Behavior on x { NumberAnimation { duration: 300 } }
        Behavior on opacity { NumberAnimation { duration: 300 } }
    }
}
