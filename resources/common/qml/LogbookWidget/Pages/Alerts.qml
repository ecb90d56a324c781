import QtQuick 2.15
import "../Components"

// The page of the logbook's table "LogbookAlertsModel"; empty while that table does not exist.
LogbookTablePage {
    objectName: "AlertsPage"
    title: qsTr("Alerts")
    model: typeof LogbookAlertsModel !== "undefined" ? LogbookAlertsModel : null
}
