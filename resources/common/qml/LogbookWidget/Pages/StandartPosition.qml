import QtQuick 2.15
import "../Components"

// The page of the logbook's table "LogbookTrackModel"; empty while that table does not exist.
LogbookTablePage {
    objectName: "StandartPositionPage"
    title: qsTr("Track")
    model: typeof LogbookTrackModel !== "undefined" ? LogbookTrackModel : null
}
