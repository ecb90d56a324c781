import QtQuick 2.15
import QtQuick.Controls 1.4 as Controls1
import "ComponentStyle"

// Table whose column widths are remembered under its `objectName` through "TableViewManager".
Controls1.TableView {
    id: table
    frameVisible: false
    style: TableViewSelkaStyle {}
    // The column that takes the width the others leave in the view, never less than its declared
    // width (-1: none). Its width follows the view, so it is not remembered.
    property int fillColumn: -1

    function columnWidths() {
        var widths = []
        for (var i = 0; i < columnCount; ++i)
            widths.push(i === fillColumn ? 0 : getColumn(i).width)
        return widths
    }
    function widthLeft(minimum) {
        var others = 0
        for (var i = 0; i < columnCount; ++i) {
            if (i !== fillColumn && getColumn(i).visible)
                others += getColumn(i).width
        }
        return Math.max(minimum, viewport.width - others)
    }
    // Stored widths apply only when there is one for every column; one below 10 keeps the declared width.
    function restoreColumnWidths() {
        var widths = TableViewManager.getColumnsWidth(objectName)
        if (widths.length !== columnCount)
            return
        for (var i = 0; i < columnCount; ++i) {
            if (widths[i] >= 10 && i !== fillColumn)
                getColumn(i).width = widths[i]
        }
    }
    function saveColumnWidths() {
        TableViewManager.setColumnsWidth(objectName, columnWidths())
    }

    // The first row below the column titles, whenever the titles change height.
    TableStartKeeper { id: startKeeper; table: table }
    // The view at its start, the first row below the titles.
    function showFirstRow() { startKeeper.showStart() }

    Component.onCompleted: {
        restoreColumnWidths()
        if (fillColumn >= 0 && fillColumn < columnCount) {
            var minimum = getColumn(fillColumn).width
            getColumn(fillColumn).width = Qt.binding(function() { return table.widthLeft(minimum) })
        }
        for (var i = 0; i < columnCount; ++i) {
            if (i !== fillColumn)
                getColumn(i).widthChanged.connect(saveColumnWidths)
        }
    }
}
