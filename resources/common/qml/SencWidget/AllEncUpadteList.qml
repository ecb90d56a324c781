import QtQuick 2.15
import QtQuick.Controls 1.4 as Controls1
import QtQuick.Controls 2.15
import "qrc:/common/qml/Components"
import "qrc:/common/qml/Components/Dialogs"

// The update history of one cell: its updates with edition, date, information and state; an
// update is rejected together with every later one after a confirmation; the cell's frame on the
// main chart, the centring on the cell and the objects of one update.
Rectangle {
    id: page
    objectName: "allEncUpdateListPage"
    color: styles.bottomWidget.colorBackground

    property Item frame: null
    readonly property bool dialogOpen: rejectDialog.visible

    function setMode(mode) {
        if (frame)
            frame.mode = mode
    }

    VLMTableView {
        id: table
        objectName: "SENCUpdatesTable"
        anchors { top: parent.top; left: parent.left; right: parent.right; bottom: bottomBar.top }
        model: SencUpdateListModel
        selectionMode: Controls1.SelectionMode.NoSelection

        rowDelegate: Rectangle {
            height: 24 * sf
            color: styleData.row % 2 === 0 ? styles.tableWidget.colorRowBackgroundSecond
                                           : styles.tableWidget.colorRowBackgroundFirst
        }

        Component {
            id: centredText
            TableColumnDelegateSelka { horizontalAlignment: Text.AlignHCenter }
        }

        Controls1.TableViewColumn {
            role: "updateRole"; title: qsTr("Update No"); width: 110 * sf; delegate: centredText
        }
        Controls1.TableViewColumn {
            role: "editionRole"; title: qsTr("Edition No"); width: 110 * sf; delegate: centredText
        }
        Controls1.TableViewColumn {
            role: "lastUpdateRole"; title: qsTr("Update date"); width: 130 * sf; delegate: centredText
        }
        Controls1.TableViewColumn {
            // The rest of the table's width: the other columns are narrow.
            role: "infoRole"; title: qsTr("Information")
            width: Math.max(200 * sf, table.width - 870 * sf - 24)
            delegate: TableColumnDelegateSelka { leftPadding: 6 * sf }
        }
        Controls1.TableViewColumn {
            role: "canceledRole"; title: qsTr("Canceled"); width: 110 * sf
            delegate: TableColumnDelegateSelka {
                horizontalAlignment: Text.AlignHCenter
                text: styleData.value === true ? qsTr("Canceled") : ""
            }
        }
        Controls1.TableViewColumn {
            role: "rejectRole"; title: qsTr("REJECT"); width: 110 * sf
            delegate: Item {
                TableColumnDelegateSelka {
                    anchors.fill: parent
                    horizontalAlignment: Text.AlignHCenter
                    visible: styleData.value === true
                    text: qsTr("Rejected")
                }
                TableButtonSelka {
                    objectName: "rejectUpdate" + styleData.row
                    anchors.centerIn: parent
                    size: 20
                    visible: styleData.value !== true
                    enabled: !page.dialogOpen
                    source: "qrc:/common/icons/Trash.svg"
                    onClicked: {
                        rejectDialog.row = styleData.row
                        rejectDialog.open()
                    }
                }
            }
        }
        Controls1.TableViewColumn {
            role: "coverRole"; title: qsTr("Frame"); width: 70 * sf; resizable: false; movable: false
            delegate: Item {
                TableButtonSelka {
                    objectName: "cellFrame" + styleData.row
                    anchors.centerIn: parent
                    size: 20
                    visible: styleData.row === 0
                    enabled: !page.dialogOpen
                    source: styleData.value === true ? "qrc:/common/icons/Common/Frame_full.svg"
                                                     : "qrc:/common/icons/Common/Frame_off.svg"
                    onClicked: SencUpdateListModel.changeDatasetCover(styleData.value !== true)
                }
            }
        }
        Controls1.TableViewColumn {
            title: qsTr("Centre"); width: 70 * sf; resizable: false; movable: false
            delegate: Item {
                TableButtonSelka {
                    objectName: "cellLocation" + styleData.row
                    anchors.centerIn: parent
                    size: 20
                    visible: styleData.row === 0
                    enabled: !page.dialogOpen
                    source: "qrc:/common/icons/Common/Location.svg"
                    onClicked: SencUpdateListModel.centreByCell()
                }
            }
        }
        Controls1.TableViewColumn {
            title: qsTr("Objects"); width: 70 * sf; resizable: false; movable: false
            delegate: Item {
                TableButtonSelka {
                    objectName: "openUpdate" + styleData.row
                    anchors.centerIn: parent
                    size: 20
                    source: "qrc:/common/icons/more.svg"
                    onClicked: {
                        SencUpdateListModel.showUpdate(styleData.row)
                        page.setMode(7)
                    }
                }
            }
        }
    }

    Rectangle {
        id: bottomBar
        objectName: "updateListBottomBar"
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 30 * sf
        color: styles.bottomWidget.colorBarBackground
        enabled: !page.dialogOpen
        BarButtonSelka {
            objectName: "updateListBack"
            anchors { right: parent.right; rightMargin: 10 * sf; verticalCenter: parent.verticalCenter }
            text: qsTr("Back")
            onClicked: {
                SencUpdateListModel.close()
                page.setMode(0)
            }
        }
    }

    SimpleDialog {
        id: rejectDialog
        objectName: "rejectUpdateDialog"
        property int row: -1
        anchors.centerIn: parent
        title: qsTr("This and subsequent updates will be rejected. Continue?")
        applyText: qsTr("Reject")
        focus: visible
        Keys.onReturnPressed: apply()
        onApply: {
            if (row < 0)
                return
            if (SencUpdateListModel.reject(row)) {
                close()
                SencUpdateListModel.close()
                page.setMode(0)
            }
        }
        onCancel: close()
    }
}
