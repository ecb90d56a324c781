import QtQuick 2.15
import "../Components"

// The page of the logbook's table "LogbookSentencesModel"; empty while that table does not exist.
LogbookTablePage {
    objectName: "SentencesPage"
    title: qsTr("Sentences")
    model: typeof LogbookSentencesModel !== "undefined" ? LogbookSentencesModel : null
}
