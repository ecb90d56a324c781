import QtQuick 2.15
import QtQuick.Controls 1.4 as Controls1
import Tooltips 1.0
import "qrc:/common/qml/Components"
import "qrc:/common/qml/AlertsManager"
import "../Components"

// The alerts the logbook recorded in the range, with their icons, shown on the chart on request
// and the chart centred on one of them.
LogbookTablePage {
    id: page
    objectName: "AlertsPage"
    title: qsTr("Alerts log")
    model: typeof LogbookAlertsModel !== "undefined" ? LogbookAlertsModel : null
    canShowObjects: true
    busy: model ? model.isBusy() : false

    Connections {
        target: page.model
        ignoreUnknownSignals: true
        function onSelectRow(row) { table.showRow(row) }
        function onBusyChanged(busy) { if (!busy) page.isQueryObjectsShowed = page.model.isObjectsVisible() }
    }

    LogbookTableView {
        id: table
        objectName: "LogbookAlertsTable"
        anchors.fill: parent
        model: page.model
        headerTooltips: [TooltipController.UTC, TooltipController.LAMBDA, -1, -1, -1, TooltipController.CATEGORY,
                         TooltipController.ID]

        LogbookTableColumn { role: "utcRole"; title: qsTr("UTC"); width: 70 * sf }
        LogbookTableColumn { role: "timeZoneRole"; title: "\u03bb"; width: 70 * sf }
        LogbookTableColumn { role: "latRole"; title: qsTr("LAT"); width: 100 * sf }
        LogbookTableColumn { role: "lonRole"; title: qsTr("LON"); width: 100 * sf }
        Controls1.TableViewColumn {
            role: "typeRole"
            title: qsTr("TYPE")
            width: 50 * sf
            // Two-digit codes without the acknowledgement digit, and no blinking.
            delegate: AlertIconDelegate { offImage: false; iconSize: 24 * sf }
        }
        LogbookTableColumn { role: "categoryRole"; title: qsTr("CAT."); width: 50 * sf }
        LogbookTableColumn { role: "idRole"; title: qsTr("ID"); width: 80 * sf }
        LogbookTableColumn { role: "descrRole"; title: qsTr("ALERT"); width: 350 * sf }
        LogbookTableColumn { role: "stateRole"; title: qsTr("CHANGE"); width: 200 * sf }
        Controls1.TableViewColumn {
            width: 30 * sf
            resizable: false
            delegate: TableButtonSelka {
                objectName: "alertCenterButton"
                source: "qrc:/common/icons/Common/Location.svg"
                enabled: page.isQueryObjectsShowed
                onClicked: page.model.centerByAlarm(styleData.row)
            }
        }
    }
}
