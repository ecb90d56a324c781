import QtQuick 2.15
import "../Components"

// The page of the logbook's table "LogbookObservationsModel"; empty while that table does not exist.
LogbookTablePage {
    objectName: "ObservationsTablePage"
    title: qsTr("Manual observations")
    model: typeof LogbookObservationsModel !== "undefined" ? LogbookObservationsModel : null
}
