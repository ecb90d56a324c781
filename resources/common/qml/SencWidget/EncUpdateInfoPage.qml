import QtQuick 2.15
import QtQuick.Controls 1.4 as Controls1
import QtQuick.Controls 2.15
import "qrc:/common/qml/Components"

// The chart objects one update of a cell changes, with the operation on each; the update drawn on
// the main chart and hidden again, and the chart centred on one object.
Rectangle {
    id: page
    objectName: "encUpdateInfoPage"
    color: styles.bottomWidget.colorBackground

    property Item frame: null

    VLMTableView {
        id: table
        objectName: "UpdateRecordsTable"
        anchors { top: parent.top; left: parent.left; right: parent.right; bottom: bottomBar.top }
        model: UpdateRecordsModel

        rowDelegate: Rectangle {
            height: 24 * sf
            color: styleData.selected ? styles.tableWidget.colorRowBackgroundHighlighted
                                      : (styleData.row % 2 === 0 ? styles.tableWidget.colorRowBackgroundSecond
                                                                 : styles.tableWidget.colorRowBackgroundFirst)
        }

        Component {
            id: centredText
            TableColumnDelegateSelka { horizontalAlignment: Text.AlignHCenter }
        }

        Controls1.TableViewColumn {
            role: "objectNameRole"; title: qsTr("OBJECT"); width: 360 * sf; delegate: centredText
        }
        Controls1.TableViewColumn {
            role: "updateNumberRole"; title: qsTr("Update No"); width: 120 * sf; delegate: centredText
        }
        Controls1.TableViewColumn {
            role: "updateIssueDateRole"; title: qsTr("Update date"); width: 140 * sf; delegate: centredText
        }
        Controls1.TableViewColumn {
            role: "operationRole"; title: qsTr("OPERATION"); width: 160 * sf; delegate: centredText
        }
        Controls1.TableViewColumn {
            width: 24 * sf; resizable: false; movable: false
            delegate: Item {
                TableButtonSelka {
                    objectName: "centreRecord" + styleData.row
                    anchors.centerIn: parent
                    size: 20
                    source: "qrc:/common/icons/Common/Location.svg"
                    onClicked: UpdateRecordsModel.centre(styleData.row)
                }
            }
        }
    }

    Rectangle {
        id: bottomBar
        objectName: "updateInfoBottomBar"
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 24 * sf
        color: styles.bottomWidget.colorBarBackground
        Row {
            anchors { right: parent.right; rightMargin: 10 * sf; verticalCenter: parent.verticalCenter }
            spacing: 10 * sf
            BarButtonSelka {
                objectName: "updateShowButton"
                text: UpdateRecordsModel.isHighlighted ? qsTr("Hide from chart") : qsTr("Show on chart")
                onClicked: UpdateRecordsModel.btnShowClicked()
            }
            BarButtonSelka {
                objectName: "updateInfoBack"
                text: qsTr("Back")
                onClicked: {
                    UpdateRecordsModel.close()
                    if (page.frame)
                        page.frame.mode = 6
                }
            }
        }
    }
}
