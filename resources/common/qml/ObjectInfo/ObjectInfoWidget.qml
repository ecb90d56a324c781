import QtQuick 2.15
import vlm.settings 1.3
import "qrc:/common/qml/Components"

// The object information panel of the lower panel: the pick report as a tree, and the details of
// one row on a second page.
Item {
    id: widget
    objectName: "objectInfoWidget"
    property int mode: ObjectTreeModel.widgetMode
    property string title: ""
    property string objName: ObjectTreeModel.extendedInfoObjectName
    readonly property var codePages: ["Auto", "UTF-8", "UTF-16", "UTF-32", "Windows-1251"]
    readonly property var ecs: typeof Settings !== "undefined" && Settings !== null ? Settings.ECS : null

    onModeChanged: {
        if (mode === 0) {
            pageLoader.source = "qrc:/common/qml/ObjectInfo/TreePage.qml"
            ObjectTableModel.mode = 0
        } else if (mode === 1) {
            pageLoader.source = "qrc:/common/qml/ObjectInfo/ExtendedInfoPage.qml"
        } else if (mode === 2) {
            pageLoader.source = "qrc:/common/qml/ObjectInfo/ObjectInfoText.qml"
        }
    }

    Rectangle {
        anchors.fill: parent
        color: styles.bottomWidget.colorBackground
    }

    Rectangle {
        id: titleBar
        anchors { top: parent.top; left: parent.left; right: parent.right }
        height: 24 * sf
        color: styles.bottomWidget.colorBarBackground
        Text {
            id: nameText
            objectName: "objectName"
            anchors { left: parent.left; leftMargin: 10; verticalCenter: parent.verticalCenter }
            text: widget.objName
            font.family: fontBold.name
            font.bold: true
            font.pixelSize: 13 * sf
            color: styles.bottomWidget.colorTitleText
        }
        Text {
            id: positionText
            objectName: "pickedPosition"
            anchors { left: nameText.right; leftMargin: 10 * sf; verticalCenter: parent.verticalCenter }
            text: ObjectTreeModel.coordinates
            font.family: fontBold.name
            font.bold: true
            font.pixelSize: 16 * sf
            color: styles.bottomWidget.colorTitleText
        }
        Text {
            anchors { right: positionText.left; rightMargin: 15 * sf; verticalCenter: parent.verticalCenter }
            horizontalAlignment: Text.AlignRight
            text: widget.title
            font.family: fontBold.name
            font.bold: true
            font.pixelSize: 20 * sf
            color: styles.bottomWidget.colorTitleText
        }
        WidgetSpecButtons {
            anchors { right: parent.right; rightMargin: 10; verticalCenter: parent.verticalCenter }
        }
    }

    Loader {
        id: pageLoader
        objectName: "objectInfoPageLoader"
        anchors { top: titleBar.bottom; left: parent.left; right: parent.right; bottom: bottomBar.top }
        clip: true
        source: "qrc:/common/qml/ObjectInfo/TreePage.qml"
    }

    Rectangle {
        id: bottomBar
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: widget.mode === 1 ? 24 * sf : 0
        color: styles.bottomWidget.colorBarBackground

        BarButtonSelka {
            id: backButton
            objectName: "backButton"
            visible: widget.mode === 1
            anchors { right: parent.right; rightMargin: 10 * sf; verticalCenter: parent.verticalCenter }
            height: parent.height
            width: 100 * sf
            text: qsTr("Back")
            onClicked: {
                if (ObjectTableModel.mode === 0) {
                    ObjectTreeModel.extendedInfoObjectName = ""
                    ObjectTreeModel.widgetMode = 0
                } else {
                    ObjectTableModel.mode = 0
                }
            }
        }
        ComboBoxSelka {
            objectName: "codePageBox"
            visible: widget.mode === 1 && ObjectTableModel.mode === 1
            anchors { right: backButton.left; rightMargin: 10 * sf; verticalCenter: parent.verticalCenter }
            width: 100 * sf
            model: widget.codePages
            currentIndex: widget.ecs ? Math.max(0, widget.codePages.indexOf(String(widget.ecs.getSetting(EcsSettings.SYSTEM_USING_CODE)))) : 0
            onActivated: if (widget.ecs) widget.ecs.setSetting(EcsSettings.SYSTEM_USING_CODE, widget.codePages[index])
        }
    }
}
