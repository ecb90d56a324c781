import QtQuick 2.15
import QtQuick.Controls 1.4
import "qrc:/common/qml/Components"
import "../Components"
import "qrc:/common/js/Methods.js" as Methods

// The manual position fixes saved in the logbook. A double click opens the fix's lines of
// position over the table; "Back" of the window closes them.
LogbookTablePage {
    id: page
    objectName: "ObservationsTablePage"
    title: qsTr("Observations log")
    model: typeof LogbookObservationsModel !== "undefined" ? LogbookObservationsModel : null
    canShowObjects: true
    busy: model ? model.isBusy() : false
    property var units: typeof helpMethods !== "undefined" ? helpMethods : null
    readonly property bool speedInKmh: units ? units.unitSpeedVessel : false
    readonly property string smallDistanceUnit: units ? units.unitSmallDistanceLabel() : qsTr("cbl")

    function back() { lopsPage.visible = false }
    function isObjectsShow() { return model ? model.isObjectsVisible() : false }
    function openLOPs(row) {
        table.showRow(row)
        if (!model || !model.loadLOPs(row))
            return
        if (typeof logbookWidget !== "undefined")
            logbookWidget.state = "LOPS"
        lopsPage.visible = true
    }
    function numberText(value, decimals) {
        return value === undefined || value === -1 ? qsTr("N/D") : Number(value).toFixed(decimals)
    }
    function speedText(value) {
        if (value === undefined || value === -1)
            return qsTr("N/D")
        return numberText(speedInKmh ? Methods.convertKnToKmH(value) : value, 1)
    }
    function misclosureText(value) {
        if (!value || value.length !== 2)
            return qsTr("N/D")
        var bearing = value[0] === -1 ? qsTr("N/D") : Number(value[0]).toFixed(1)
        var distance = qsTr("N/D")
        if (value[1] !== -1) {
            var shown = units ? units.checkSmallDistanceRead(value[1]) : value[1] * 10
            var metres = units ? !units.unitSmallDistance : false
            distance = Number(shown).toFixed(metres ? 0 : 1) + " " + smallDistanceUnit
        }
        return bearing + " - " + distance
    }

    Component.onDestruction: if (model) model.clear()

    Connections {
        target: page.model
        ignoreUnknownSignals: true
        function onSelectRow(row) { table.showRow(row) }
        function onBusyChanged(busy) { if (!busy) page.isQueryObjectsShowed = page.isObjectsShow() }
    }

    LogbookTableView {
        id: table
        objectName: "LogbookObservationsTable"
        anchors.fill: parent
        model: page.model
        onClicked: showRow(row)
        onDoubleClicked: page.openLOPs(row)

        LogbookTableColumn { role: "timeRole"; title: qsTr("Time"); width: 70 * sf }
        LogbookTableColumn { role: "timeZoneRole"; title: "\u03bb"; width: 70 * sf }
        LogbookTableColumn { role: "latRole"; title: qsTr("LAT"); width: 100 * sf }
        LogbookTableColumn { role: "lonRole"; title: qsTr("LON"); width: 100 * sf }
        LogbookTableColumn { role: "modeIndicatorRole"; title: qsTr("GNSS mode"); width: 110 * sf }
        LogbookTableColumn { role: "hdopRole"; title: qsTr("HDOP"); width: 80 * sf }
        ObservationColumn { role: "cogRole"; title: qsTr("COG (°)"); show: function(v) { return page.numberText(v, 1) } }
        ObservationColumn {
            role: "sogRole"
            title: page.speedInKmh ? qsTr("SOG (km/h)") : qsTr("SOG (kn)")
            show: function(v) { return page.speedText(v) }
        }
        ObservationColumn {
            role: "stwRole"
            title: page.speedInKmh ? qsTr("STW (km/h)") : qsTr("STW (kn)")
            show: function(v) { return page.speedText(v) }
        }
        ObservationColumn { role: "hdgRole"; title: qsTr("HDG (°)"); show: function(v) { return page.numberText(v, 1) } }
        LogbookTableColumn { role: "encRole"; title: qsTr("ENC"); width: 50 * sf }
        LogbookTableColumn { role: "observedLatRole"; title: qsTr("LAT obs."); width: 100 * sf }
        LogbookTableColumn { role: "observedLonRole"; title: qsTr("LON obs."); width: 100 * sf }
        ObservationColumn {
            role: "discrepancyRole"
            title: qsTr("Misclosure")
            width: 120 * sf
            show: function(v) { return page.misclosureText(v) }
        }
        LogbookTableColumn { role: "applyStatusRole"; title: qsTr("Status"); width: 80 * sf }
    }

    LOPsTable {
        id: lopsPage
        anchors.fill: parent
        visible: false
        z: 1
        Rectangle { anchors.fill: parent; z: -1; color: styles.bottomWidget.colorBackground }
    }
}
