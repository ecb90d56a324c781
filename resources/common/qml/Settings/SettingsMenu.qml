import QtQuick 2.15
import QtQuick.Controls 2.15 as QQC2
import vlm.settings 1.3
import "qrc:/common/qml/Components"

// The page of a menu node: one square tile per child of the current node; a click goes into it.
Rectangle {
    id: settingsMenu
    color: styles.bottomWidget.colorBackground
    readonly property alias tileCount: tileRepeater.count
    // Every tile in sight: the bottom panel opens this high for a menu.
    readonly property real openingHeight: flow.height + 2 * flow.anchors.margins

    function tileAt(index) {
        return tileRepeater.itemAt(index)
    }

    ListModel { id: tiles }

    Component.onCompleted: {
        var node = SettingsModel.getCurrentNode()
        if (!node)
            return
        for (var i = 0; i < node.getChildrenCount(); ++i) {
            var child = node.getChild(i)
            tiles.append({ "name": child.name, "iconSource": child.iconSource })
        }
    }

    Flickable {
        // A panel at its lowest shows a part of the page: the bar shows there is more.
        QQC2.ScrollBar.vertical: QQC2.ScrollBar { policy: size < 1 ? QQC2.ScrollBar.AlwaysOn : QQC2.ScrollBar.AsNeeded }
        anchors.fill: parent
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        contentWidth: width
        contentHeight: flow.height + 2 * flow.anchors.margins

        Flow {
            id: flow
            objectName: "settingsTiles"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 30 * sf
            spacing: 20 * sf

            Repeater {
                id: tileRepeater
                model: tiles
                delegate: Rectangle {
                    id: tile
                    objectName: "settingsTile" + index
                    readonly property string title: model.name
                    readonly property color borderColor: !settingsMenu.enabled
                                                         ? styles.controls.colorButtonBackgroundDisabled
                                                         : tileArea.containsMouse
                                                           ? styles.controls.colorButtonBackgroundPressed
                                                           : styles.controls.colorButtonBackground
                    width: 120 * sf
                    height: width
                    color: "transparent"
                    radius: 8
                    border.width: 2 * sf
                    border.color: borderColor
                    scale: tileArea.containsMouse ? 1.1 : 1.0
                    Behavior on scale { NumberAnimation { duration: 100; easing.type: Easing.InOutQuad } }

                    // The icon above the title, both plainly visible.
                    ImageColored {
                        objectName: "settingsTileIcon"
                        anchors { horizontalCenter: parent.horizontalCenter; top: parent.top; topMargin: 14 * sf }
                        width: 48 * sf
                        height: width
                        color: tile.borderColor
                        source: model.iconSource
                    }
                    LabelSelka {
                        anchors { bottom: parent.bottom; bottomMargin: 8 * sf }
                        width: parent.width
                        height: 44 * sf
                        verticalAlignment: Text.AlignVCenter
                        fontSizeMode: Text.Fit
                        minimumPixelSize: 10 * sf
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                        font.pixelSize: 16 * sf
                        text: model.name
                    }
                    MouseArea {
                        id: tileArea
                        anchors.fill: parent
                        hoverEnabled: true
                        onClicked: {
                            var node = SettingsModel.getCurrentNode()
                            if (node)
                                SettingsModel.changeNode(node.getChild(index))
                        }
                    }
                }
            }
        }
    }
}
