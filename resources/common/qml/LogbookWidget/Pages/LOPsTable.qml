import QtQuick 2.15
import QtQuick.Controls 1.4
import "qrc:/common/qml/Components"
import "../Components"

// The lines of position of one saved observation, shown over the observations list. Bearings are
// the observed ones; a value the line has none of shows "N/D".
Item {
    id: page
    objectName: "LOPsTablePage"
    property var units: typeof helpMethods !== "undefined" ? helpMethods : null
    // Follows the distance unit setting through the unit object.
    readonly property string distanceUnit: units ? units.unitDistanceLabel() : qsTr("NM")

    function valueText(value, decimals) {
        if (value === undefined || value === -1)
            return qsTr("N/D")
        return Number(value).toFixed(decimals)
    }
    function distanceText(value) {
        if (value === undefined || value === -1)
            return qsTr("N/D")
        return valueText(units ? units.checkDistanceRead(value) : value, 2)
    }

    VLMTableView {
        id: table
        objectName: "LogbookLOPsTable"
        anchors.fill: parent
        model: typeof LogbookLOPsModel !== "undefined" ? LogbookLOPsModel : null
        frameVisible: false
        rowDelegate: Rectangle {
            height: 30 * sf
            color: styleData.selected ? styles.tableWidget.colorRowBackgroundHighlighted
                                      : styleData.alternate ? styles.tableWidget.colorRowBackgroundSecond
                                                            : styles.tableWidget.colorRowBackgroundFirst
        }
        headerDelegate: Rectangle {
            height: 32 * sf
            color: styles.tableWidget.colorHeaderBackground
            Text {
                anchors { left: parent.left; leftMargin: 8; right: parent.right; verticalCenter: parent.verticalCenter }
                text: styleData.value !== undefined ? styleData.value : ""
                elide: Text.ElideRight
                font.family: fontBold.name
                font.bold: true
                font.pixelSize: 16 * sf
                color: styles.tableWidget.colorHeaderText
            }
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 2
                color: styles.tableWidget.colorHeaderText
            }
            Rectangle {
                anchors.right: parent.right
                width: 2
                height: parent.height
                visible: styleData.column < table.columnCount - 1
                color: styles.tableWidget.colorHeaderText
            }
        }

        LogbookTableColumn { role: "dateTimeRole"; title: qsTr("Date"); width: 130 * sf }
        LogbookTableColumn { role: "sensorNameRole"; title: qsTr("Sensor"); width: 100 * sf }
        LogbookTableColumn { role: "typeRole"; title: qsTr("Type"); width: 80 * sf }
        TableViewColumn {
            role: "distanceRole"
            title: qsTr("Distance") + " (" + page.distanceUnit + ")"
            width: 120 * sf
            delegate: Text {
                objectName: "lopDistance" + styleData.row
                text: page.distanceText(styleData.value)
                font.family: fontSemiBold.name
                font.pixelSize: 14 * sf
                verticalAlignment: Text.AlignVCenter
                color: styleData.selected ? styles.tableWidget.colorTextHighlighted : styles.tableWidget.colorText
            }
        }
        TableViewColumn {
            role: "bearingRole"
            title: qsTr("Bearing (°)")
            width: 80 * sf
            delegate: Text {
                objectName: "lopBearing" + styleData.row
                text: page.valueText(styleData.value, 1)
                font.family: fontSemiBold.name
                font.pixelSize: 14 * sf
                verticalAlignment: Text.AlignVCenter
                color: styleData.selected ? styles.tableWidget.colorTextHighlighted : styles.tableWidget.colorText
            }
        }
        LogbookTableColumn { role: "encRole"; title: qsTr("ENC"); width: 80 * sf }
        LogbookTableColumn { role: "markRole"; title: qsTr("Ref. point name"); width: 80 * sf }
        LogbookTableColumn { role: "markLatRole"; title: qsTr("Ref. point LAT"); width: 100 * sf }
        LogbookTableColumn { role: "markLonRole"; title: qsTr("Ref. point LON"); width: 100 * sf }
    }
}
