import QtQuick 2.15
import "../Components"

// The chart cells own ship sailed through ("ENC log"): no column settings, nothing on the chart,
// no pages.
LogbookTablePage {
    id: page
    objectName: "ENCPage"
    title: qsTr("ENC log")
    model: typeof LogbookENCModel !== "undefined" ? LogbookENCModel : null
    busy: model ? model.isBusy() : false

    Connections {
        target: page.model
        ignoreUnknownSignals: true
        function onSelectRow(row) { table.showRow(row) }
        function onBusyChanged(busy) { if (!busy) page.isQueryObjectsShowed = page.isObjectsShow() }
    }
    function isObjectsShow() { return model ? model.isObjectsVisible() : false }

    LogbookTableView {
        id: table
        objectName: "LogbookENCsTable"
        anchors.fill: parent
        model: page.model

        LogbookTableColumn { role: "timeRole"; title: qsTr("UTC"); width: 70 * sf }
        LogbookTableColumn { role: "timeZoneRole"; title: "\u03bb"; width: 70 * sf }
        LogbookTableColumn { role: "latRole"; title: qsTr("LAT"); width: 100 * sf }
        LogbookTableColumn { role: "lonRole"; title: qsTr("LON"); width: 100 * sf }
        LogbookTableColumn { role: "nameRole"; title: qsTr("NAME"); width: 110 * sf }
        LogbookTableColumn { role: "mapReleaseDateRole"; title: qsTr("ISSUE DATE"); width: 140 * sf }
        LogbookTableColumn { role: "numberEditionRole"; title: qsTr("Edition No"); width: 140 * sf }
        LogbookTableColumn { role: "numberReleaseRole"; title: qsTr("Update No"); width: 110 * sf }
        LogbookTableColumn { role: "dateReleaseRole"; title: qsTr("Update date"); width: 160 * sf }
    }
}
