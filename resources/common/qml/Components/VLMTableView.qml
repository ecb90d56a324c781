import QtQuick 2.15
import QtQuick.Controls 1.4 as Controls1
import "ComponentStyle"

// Table whose column widths are remembered under its `objectName` through "TableViewManager".
Controls1.TableView {
    id: table
    frameVisible: false
    style: TableViewSelkaStyle {}

    function columnWidths() {
        var widths = []
        for (var i = 0; i < columnCount; ++i)
            widths.push(getColumn(i).width)
        return widths
    }
    // Stored widths apply only when there is one for every column; one below 10 keeps the declared width.
    function restoreColumnWidths() {
        var widths = TableViewManager.getColumnsWidth(objectName)
        if (widths.length !== columnCount)
            return
        for (var i = 0; i < columnCount; ++i) {
            if (widths[i] >= 10)
                getColumn(i).width = widths[i]
        }
    }
    function saveColumnWidths() {
        TableViewManager.setColumnsWidth(objectName, columnWidths())
    }

    Component.onCompleted: {
        restoreColumnWidths()
        for (var i = 0; i < columnCount; ++i)
            getColumn(i).widthChanged.connect(saveColumnWidths)
    }
}
