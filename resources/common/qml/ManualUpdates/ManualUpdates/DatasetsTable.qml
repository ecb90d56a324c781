import QtQuick 2.15
import "qrc:/common/qml/Components"

// The chart cells in view, for the cell of an ENC manual update: "Select" goes on to the object
// class dictionary in manual-update mode, the pin centres the chart on a cell.
Item {
    id: page
    readonly property var table: typeof ManualUpdatesDatasetTableModel !== "undefined" ? ManualUpdatesDatasetTableModel : null
    readonly property var dictionary: typeof ManualUpdatesDictionaryModel !== "undefined" ? ManualUpdatesDictionaryModel : null
    readonly property string dictionaryPage: "qrc:/common/qml/ManualUpdates/ManualUpdates/ManUpdDictionary.qml"
    property int selectedRow: -1
    signal buttonClicked(string btnName)

    function refresh() {
        selectedRow = -1
        if (table)
            table.refreshTable()
    }
    onVisibleChanged: if (visible) refresh()
    Component.onCompleted: if (visible) refresh()

    Row {
        id: header
        anchors { left: parent.left; right: parent.right; top: parent.top; leftMargin: 10 * sf }
        height: 30 * sf
        LabelSelka { width: 150 * sf; anchors.verticalCenter: parent.verticalCenter; text: qsTr("CELL") }
        LabelSelka { width: 150 * sf; anchors.verticalCenter: parent.verticalCenter; text: qsTr("DATASET") }
        LabelSelka { width: 200 * sf; anchors.verticalCenter: parent.verticalCenter; text: qsTr("COMPILATION SCALE") }
    }
    ListView {
        id: rows
        objectName: "datasetRows"
        anchors { left: parent.left; right: parent.right; top: header.bottom; bottom: bottomBar.top }
        clip: true
        model: page.table
        delegate: Rectangle {
            objectName: "dataset_" + index
            width: rows.width
            height: 30 * sf
            color: index === page.selectedRow ? styles.tableWidget.colorRowBackgroundHighlighted
                 : (index % 2 === 0 ? styles.tableWidget.colorRowBackgroundSecond : styles.tableWidget.colorRowBackgroundFirst)
            MouseArea { anchors.fill: parent; onClicked: page.selectedRow = index }
            Row {
                anchors { fill: parent; leftMargin: 10 * sf }
                LabelSelka {
                    width: 150 * sf
                    anchors.verticalCenter: parent.verticalCenter
                    elide: Text.ElideRight
                    text: model.DatasetRole !== undefined ? model.DatasetRole : ""
                }
                LabelSelka {
                    objectName: "datasetName_" + index
                    width: 150 * sf
                    anchors.verticalCenter: parent.verticalCenter
                    elide: Text.ElideRight
                    text: model.DataSetNameRole !== undefined ? model.DataSetNameRole : ""
                }
                LabelSelka {
                    width: 200 * sf
                    anchors.verticalCenter: parent.verticalCenter
                    text: model.CompileScaleRole !== undefined ? model.CompileScaleRole : ""
                }
                TableButtonSelka {
                    objectName: "locate_" + index
                    width: 30 * sf
                    height: 30 * sf
                    source: "qrc:/common/icons/Common/Location.svg"
                    onClicked: page.table.locateSceneToCell(index)
                }
            }
        }
    }
    Rectangle {
        id: bottomBar
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 24 * sf
        color: styles.bottomWidget.colorBarBackground
        Row {
            anchors { left: parent.left; leftMargin: 20 * sf; verticalCenter: parent.verticalCenter }
            spacing: 20 * sf
            BarButtonSelka {
                objectName: "fromEnc"
                text: qsTr("From ENC")
                onClicked: page.buttonClicked("FromMap")
            }
            BarButtonSelka {
                objectName: "updateDatasets"
                text: qsTr("Update")
                onClicked: page.refresh()
            }
            BarButtonSelka {
                objectName: "selectDataset"
                text: qsTr("Select")
                enabled: page.selectedRow >= 0
                // The page is replaced last: the dictionary it opens reads the mode set here.
                onClicked: {
                    page.table.selectDataset(page.selectedRow)
                    if (page.dictionary)
                        page.dictionary.asyncLoadDictionary(true)
                    page.buttonClicked(page.dictionaryPage)
                }
            }
        }
    }
}
