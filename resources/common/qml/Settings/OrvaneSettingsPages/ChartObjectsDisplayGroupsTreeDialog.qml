import QtQuick 2.15
import QtQuick.Controls 1.4
import QtQuick.Controls 2.15 as Controls2
import "qrc:/common/qml/Components"
import "qrc:/common/qml/Components/ComponentStyle"

// The display-group trees of the main chart, one tab per tree: a click on a group's box shows or
// hides it and everything below it on the chart at once; "Save" and "Cancel" are the page's.
Rectangle {
    id: dialog
    color: styles.bottomWidget.colorBackground

    readonly property var objects: typeof ChartObjectsModel !== "undefined" ? ChartObjectsModel : null
    readonly property var treeModel: objects ? objects.getDisplayGroupTreeModel() : null
    signal saveClicked()
    signal cancelClicked()
    signal applyClicked()

    function selectTree() {
        if (objects)
            objects.selectDisplayGroupTree(tabs.currentIndex)
    }
    onVisibleChanged: if (visible) selectTree()

    Controls2.TabBar {
        id: tabs
        objectName: "treeTabs"
        anchors { left: parent.left; right: parent.right; top: parent.top }
        onCurrentIndexChanged: dialog.selectTree()
        TabButtonSelka { text: qsTr("Standard") }
        TabButtonSelka { text: qsTr("Other") }
        TabButtonSelka { text: qsTr("Text") }
    }

    TreeView {
        id: tree
        objectName: "groupsTree"
        anchors { left: parent.left; right: parent.right; top: tabs.bottom; bottom: buttons.top; margins: 5 * sf }
        model: dialog.treeModel
        headerVisible: false
        frameVisible: false
        backgroundVisible: false
        alternatingRowColors: true
        selectionMode: SelectionMode.NoSelection
        flickableItem.flickableDirection: Flickable.HorizontalAndVerticalFlick
        flickableItem.boundsBehavior: Flickable.StopAtBounds
        style: TreeViewSelkaStyle {}

        rowDelegate: Rectangle {
            height: 24 * sf
            color: styleData.alternate ? styles.tableWidget.colorRowBackgroundSecond
                                       : styles.tableWidget.colorRowBackgroundFirst
        }
        TableViewColumn {
            role: "dataRole"
            width: tree.width - 20 * sf
            delegate: Item {
                readonly property var row: styleData.value
                CheckBoxSelka {
                    id: box
                    objectName: "groupBox"
                    anchors.verticalCenter: parent.verticalCenter
                    ignoreClick: true
                    checked: Boolean(row && row[0])
                    onClicked: if (dialog.treeModel) dialog.treeModel.onGroupCheckboxClicked(styleData.index)
                }
                Text {
                    anchors { left: box.right; leftMargin: 6 * sf; verticalCenter: parent.verticalCenter }
                    text: row && row.length > 1 ? String(row[1]) : ""
                    font.family: fontSemiBold.name
                    font.pixelSize: 16 * sf
                    color: styles.tableWidget.colorText
                }
            }
        }
        onDoubleClicked: isExpanded(index) ? collapse(index) : expand(index)
    }

    Row {
        id: buttons
        anchors { bottom: parent.bottom; horizontalCenter: parent.horizontalCenter; bottomMargin: 10 * sf }
        spacing: 10 * sf
        ButtonSelka {
            objectName: "buttonTreeSave"
            width: 100 * sf
            text: qsTr("Save")
            onClicked: dialog.saveClicked()
        }
        ButtonSelka {
            objectName: "buttonTreeCancel"
            width: 100 * sf
            text: qsTr("Cancel")
            onClicked: dialog.cancelClicked()
        }
    }
}
