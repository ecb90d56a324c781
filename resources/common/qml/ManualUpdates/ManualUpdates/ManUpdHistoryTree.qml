import QtQuick 2.15
import QtQuick.Controls 1.4
import "qrc:/common/qml/Components"
import "qrc:/common/qml/Components/ComponentStyle"
import "qrc:/common/qml/Components/Dialogs"
import "qrc:/common/qml/SencWidget"

// What the history page and the page of objects picked on the chart share: the tree of the
// history model with its locate, edit and delete buttons after the page's own columns, the
// delete confirmation and the information strip above the page's bottom bar.
Rectangle {
    id: page
    color: styles.bottomWidget.colorBackground

    readonly property var model: typeof ManualUpdatesHistoryModel !== "undefined" ? ManualUpdatesHistoryModel : null
    readonly property string editorPage: "qrc:/common/qml/ManualUpdates/ManualUpdates/ManUpdEditPage.qml"
    property bool highlighted: false
    // A reload runs: the tree waits for it, the bottom bar's text fields stay in use.
    property bool busy: false
    // The page's own columns, put before the three buttons.
    property list<TableViewColumn> columns
    // Whether the edit button tells the panel first and then loads the object, or the other way.
    property bool announceEditFirst: false
    property alias tree: tree
    property alias deleteDialog: deleteDialog
    property alias info: info
    property alias bottomBar: bottomBar
    readonly property real buttonsWidth: 3 * 30 * sf
    signal buttonClicked(string btnName)
    // A deletion was answered: true when the object went.
    signal deleted(bool ok)

    function isMaster(index) { return model !== null && model.nodeType(index) === 1 }
    function isSlave(index) { return model !== null && model.nodeType(index) === 2 }
    function notDeleted(index) { return model !== null && !model.getObjectDeleted(index) }
    function edit(index) {
        if (announceEditFirst) {
            buttonClicked(editorPage)
            model.editObject(index)
        } else {
            model.editObject(index)
            buttonClicked(editorPage)
        }
    }

    TreeView {
        id: tree
        objectName: "historyTree"
        anchors { top: parent.top; left: parent.left; right: parent.right; bottom: info.top }
        enabled: !deleteDialog.visible && !page.busy
        model: page.model
        frameVisible: false
        backgroundVisible: false
        alternatingRowColors: false
        selectionMode: SelectionMode.NoSelection
        flickableItem.boundsBehavior: Flickable.StopAtBounds
        flickableItem.flickableDirection: Flickable.HorizontalAndVerticalFlick
        style: TreeViewSelkaStyle {}

        rowDelegate: Rectangle {
            height: 30 * sf
            color: styleData.row % 2 === 0 ? styles.tableWidget.colorRowBackgroundSecond
                                           : styles.tableWidget.colorRowBackgroundFirst
        }

        // The tree's first column carries the branches: the page's columns go first, the buttons after.
        Component.onCompleted: {
            for (var i = 0; i < page.columns.length; ++i)
                tree.addColumn(page.columns[i])
            for (var j = 0; j < page.buttonColumns.length; ++j)
                tree.addColumn(page.buttonColumns[j])
        }
    }

    // The locate, edit and delete buttons of a row.
    property list<TableViewColumn> buttonColumns: [
        TableViewColumn {
            width: 30 * sf
            resizable: false
            delegate: TableZorazButton {
                objectName: "locateButton"
                width: 30 * sf
                height: 30 * sf
                visible: page.isMaster(styleData.index)
                buttonIconSource: "qrc:/common/icons/Common/Location.svg"
                onClicked: page.highlighted = page.model.locateSceneToObject(styleData.index)
            }
        },
        TableViewColumn {
            width: 30 * sf
            delegate: TableZorazButton {
                objectName: "editButton"
                width: 30 * sf
                height: 30 * sf
                visible: (page.isMaster(styleData.index) || page.isSlave(styleData.index)) && page.notDeleted(styleData.index)
                buttonIconSource: "qrc:/common/icons/edit.svg"
                onClicked: page.edit(styleData.index)
            }
        },
        TableViewColumn {
            width: 30 * sf
            delegate: TableZorazButton {
                objectName: "deleteButton"
                width: 30 * sf
                height: 30 * sf
                visible: page.isMaster(styleData.index) && page.notDeleted(styleData.index)
                buttonIconSource: "qrc:/common/icons/Trash.svg"
                onClicked: {
                    deleteDialog.index = styleData.index
                    deleteDialog.open()
                }
            }
        }
    ]

    Rectangle {
        id: bottomBar
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 24 * sf
        enabled: !deleteDialog.visible
        color: styles.bottomWidget.colorBarBackground
    }

    ShowInfoSelka {
        id: info
        objectName: "historyInfo"
        z: 10
        anchors { left: parent.left; right: parent.right; bottom: bottomBar.top }
    }

    SimpleDialog {
        id: deleteDialog
        objectName: "historyDeleteDialog"
        property var index: undefined
        anchors.centerIn: parent
        height: 100 * sf
        visible: false
        applyText: qsTr("Delete")
        onIndexChanged: if (index !== undefined)
                            title = qsTr("Delete object") + " " + page.model.getObjectNameByIndex(index) + "?"
        onApply: {
            page.deleted(page.model.removeObject(index))
            close()
        }
        onCancel: close()
    }
}
