import QtQuick 2.15
import QtQuick.Controls 1.4
import QtQml.Models 2.15
import "qrc:/common/qml/Components"
import "qrc:/common/qml/Components/ComponentStyle"

// The tree page of the object information panel: cells and features of the pick report, each with
// its summary and, on rows with detail, a frame button that shows it on the chart.
Rectangle {
    id: page
    color: styles.bottomWidget.colorBackground

    function hasInfo(index) {
        var alias = ObjectTreeModel.data(index, 258)
        return alias !== undefined && alias !== null && String(alias) !== ""
    }

    // The "Object" branch and every row with detail open by themselves; "Chart" and groups stay closed.
    function expandDefaults() {
        var objects = ObjectTreeModel.getObjectsNodeIndex()
        tree.expand(objects)
        for (var i = 0; i < ObjectTreeModel.rowCount(objects); ++i) {
            var row = ObjectTreeModel.index(i, 0, objects)
            if (hasInfo(row))
                tree.expand(row)
        }
    }
    Component.onCompleted: Qt.callLater(expandDefaults)
    Connections {
        target: ObjectTreeModel
        function onModelReset() { Qt.callLater(page.expandDefaults) }
    }

    TreeView {
        id: tree
        objectName: "objectTree"
        anchors.fill: parent
        model: ObjectTreeModel
        headerVisible: false
        frameVisible: false
        backgroundVisible: false
        alternatingRowColors: false
        flickableItem.boundsBehavior: Flickable.StopAtBounds
        style: TreeViewSelkaStyle {}
        selection: ItemSelectionModel { model: ObjectTreeModel }

        rowDelegate: Rectangle {
            height: 30 * sf
            color: styleData.selected ? styles.tableWidget.colorRowBackgroundHighlighted
                                      : (styleData.row % 2 ? styles.tableWidget.colorRowBackgroundSecond
                                                           : styles.tableWidget.colorRowBackgroundFirst)
        }

        TableViewColumn {
            role: "infoRole"
            width: tree.width - 30 * sf - 23 * sf
            delegate: Item {
                clip: true
                readonly property color textColor: styleData.selected ? styles.tableWidget.colorTextHighlighted
                                                                      : styles.tableWidget.colorText
                Text {
                    id: nameText
                    anchors { left: parent.left; top: parent.top }
                    width: Math.min(implicitWidth, parent.width)
                    text: {
                        var name = ObjectTreeModel.data(styleData.index, 257)
                        return name === undefined || name === null ? "" : String(name)
                    }
                    elide: Text.ElideRight
                    font.family: fontBold.name
                    font.bold: true
                    font.pixelSize: 12 * sf
                    color: parent.textColor
                }
                Text {
                    anchors { left: nameText.right; leftMargin: 5 * sf; baseline: nameText.baseline }
                    text: {
                        var alias = ObjectTreeModel.data(styleData.index, 258)
                        return alias === undefined || alias === null ? "" : String(alias)
                    }
                    font.family: fontBold.name
                    font.bold: true
                    font.pixelSize: 10 * sf
                    color: parent.textColor
                }
                Text {
                    anchors { left: parent.left; right: parent.right; top: nameText.bottom }
                    text: styleData.value === undefined || styleData.value === null ? "" : String(styleData.value)
                    elide: Text.ElideRight
                    font.family: fontSemiBold.name
                    font.pixelSize: 12 * sf
                    color: parent.textColor
                }
            }
        }
        TableViewColumn {
            role: "highlightRole"
            width: 30 * sf
            delegate: Item {
                ImageButton {
                    objectName: "frameButton"
                    visible: page.hasInfo(styleData.index)
                    anchors.centerIn: parent
                    width: 18 * sf
                    height: 18 * sf
                    source: styleData.value === true ? "qrc:/common/icons/Common/Frame_full.svg"
                                                     : "qrc:/common/icons/Common/Frame_off.svg"
                    color: styles.tableWidget.colorImage
                    // The button takes the press from the view: its row becomes current here.
                    onClicked: {
                        tree.selection.setCurrentIndex(styleData.index, ItemSelectionModel.ClearAndSelect)
                        tree.__currentRow = styleData.row
                        ObjectTreeModel.changeObjectHighlight(styleData.index)
                    }
                }
            }
        }

        onDoubleClicked: {
            if (isExpanded(index))
                collapse(index)
            else
                expand(index)
            ObjectTreeModel.extendedInfoClicked(index)
        }
    }
}
