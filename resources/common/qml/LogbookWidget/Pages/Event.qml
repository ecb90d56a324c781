import QtQuick 2.15
import "../Components"

// The page of the logbook's table "LogbookEventsModel"; empty while that table does not exist.
LogbookTablePage {
    objectName: "EventPage"
    title: qsTr("Events")
    model: typeof LogbookEventsModel !== "undefined" ? LogbookEventsModel : null
}
