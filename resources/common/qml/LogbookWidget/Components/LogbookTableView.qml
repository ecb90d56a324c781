import QtQuick 2.15
import QtQuick.Controls 2.15
import "qrc:/common/qml/Components"
import Tooltips 1.0

// The table of a logbook page: rows 30 high with alternating backgrounds, grouped under date
// bands by "dateRole", a header 32 high whose first two columns explain UTC and lambda.
VLMTableView {
    id: table
    property var headerTooltips: [TooltipController.UTC, TooltipController.LAMBDA]

    // Clears the selection, selects the row and brings it to the middle of the view.
    function showRow(row) {
        if (row < 0 || row >= rowCount)
            return
        selection.clear()
        selection.select(row)
        currentRow = row
        positionViewAtRow(row, ListView.Center)
    }

    // Widens the shown columns whose cells showed a wider text than the column (their `widest`) by
    // what they lack, in their order, as far as the view has room beside the columns.
    function fitColumnsToTexts() {
        var room = viewport.width
        var i
        for (i = 0; i < columnCount; ++i) {
            if (getColumn(i).visible)
                room -= getColumn(i).width
        }
        for (i = 0; i < columnCount && room >= 1; ++i) {
            var column = getColumn(i)
            if (!column.visible || column.widest === undefined || column.widest <= column.width)
                continue
            var grown = Math.min(column.widest - column.width, room)
            column.width += Math.ceil(grown)
            room -= Math.ceil(grown)
        }
    }
    onWidthChanged: Qt.callLater(fitColumnsToTexts)
    Component.onCompleted: {
        for (var i = 0; i < columnCount; ++i) {
            var column = getColumn(i)
            if (column.widestChanged !== undefined)
                column.widestChanged.connect(function() { Qt.callLater(table.fitColumnsToTexts) })
        }
    }

    section.property: "dateRole"
    section.delegate: Rectangle {
        width: table.width
        height: 30 * sf
        color: styles.tableWidget.colorSectionBackground
        Text {
            anchors.left: parent.left
            anchors.leftMargin: 3
            anchors.verticalCenter: parent.verticalCenter
            text: section
            textFormat: Text.PlainText
            font.family: fontBold.name
            font.bold: true
            font.pixelSize: 16 * sf
            color: styles.tableWidget.colorTextHighlighted
        }
    }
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
            anchors.left: parent.left
            anchors.leftMargin: 8
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: styleData.value !== undefined ? styleData.value : ""
            // A title wider than its column shrinks to it before it is cut short.
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 10 * sf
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
        HoverHandler { id: headerHover }
        TooltipSelka {
            tooltipId: styleData.column >= 0 && styleData.column < table.headerTooltips.length
                       ? table.headerTooltips[styleData.column] : -1
            hovered: headerHover.hovered
        }
    }
}
