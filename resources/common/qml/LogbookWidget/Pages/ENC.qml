import QtQuick 2.15
import "../Components"

// The page of the logbook's table "LogbookENCModel"; empty while that table does not exist.
LogbookTablePage {
    objectName: "ENCPage"
    title: qsTr("ENC")
    model: typeof LogbookENCModel !== "undefined" ? LogbookENCModel : null
}
