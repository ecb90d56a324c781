import QtQuick 2.15
import vlm.settings 1.3
import "qrc:/common/qml/Components"

// The settings area of the lower panel: the current node's title, its page, the back button
// at the start of the title bar (held for 200 ms it goes to the top of the tree) and the
// information strip of "SettingsModel".
Rectangle {
    id: settingsWidget
    objectName: "Settings"
    color: styles.bottomWidget.colorBackground
    // The bottom panel opens high enough for what the page shown asks (0: the panel's own height).
    readonly property real openingHeight: pageLoader.item && Number(pageLoader.item.openingHeight) > 0
                                          ? titleBar.height + pageLoader.item.openingHeight + infoLine.height : 0

    function loadNode() {
        var node = SettingsModel.getCurrentNode()
        if (!node)
            return
        title.text = node.name
        // Cleared first so that a node with the same page gets a new one.
        pageLoader.source = ""
        pageLoader.source = node.source
    }

    Component.onCompleted: {
        if (!pageLoader.item)
            loadNode()
    }

    Connections {
        target: SettingsModel
        function onCurrentNodeChanged() { settingsWidget.loadNode() }
    }

    Shortcut {
        sequence: "Backspace"
        onActivated: SettingsModel.goBack()
    }

    Rectangle {
        id: titleBar
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        height: 30 * sf
        color: styles.bottomWidget.colorBarBackground

        Text {
            id: title
            objectName: "settingsTitle"
            anchors.centerIn: parent
            textFormat: Text.RichText
            font.family: fontSemiBold.name
            font.pixelSize: 20 * sf
            color: styles.bottomWidget.colorTitleText
        }
        WidgetSpecButtons {
            anchors.right: parent.right
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    Loader {
        id: pageLoader
        objectName: "settingsPageLoader"
        anchors.top: titleBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: infoLine.top
        clip: true
    }

    Rectangle {
        id: backButton
        objectName: "settingsBackButton"
        property bool toStart: false
        readonly property color borderColor: backArea.containsMouse ? styles.controls.colorButtonBackgroundPressed
                                                                    : styles.controls.colorButtonBackground
        // At the start of the title bar, where the way back is looked for.
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.margins: 2 * sf
        width: titleBar.height - 4 * sf
        height: width
        z: 10
        visible: SettingsModel.btnBackIsVisible
        color: "transparent"
        radius: 8
        border.width: 2 * sf
        border.color: borderColor
        scale: backArea.containsMouse ? 1.1 : 1.0
        Behavior on scale { NumberAnimation { duration: 100; easing.type: Easing.InOutQuad } }

        ImageColored {
            anchors.fill: parent
            imageMargins: 2 * sf
            color: backButton.borderColor
            source: backButton.toStart ? "qrc:/common/icons/settings/first.svg"
                                       : "qrc:/common/icons/settings/back.svg"
        }
        Timer {
            id: holdTimer
            objectName: "settingsBackHoldTimer"
            interval: 200
            onTriggered: {
                if (backArea.pressed)
                    backButton.toStart = true
            }
        }
        MouseArea {
            id: backArea
            anchors.fill: parent
            hoverEnabled: true
            onPressed: holdTimer.restart()
            onReleased: {
                holdTimer.stop()
                if (backButton.toStart)
                    SettingsModel.goStart()
                else
                    SettingsModel.goBack()
                backButton.toStart = false
            }
        }
    }

    ShowInfoSelka {
        id: infoLine
        objectName: "settingsInfo"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        target: SettingsModel
    }
}
