import QtQuick 2.15
import "../Components"

// The page of the logbook's table "LogbookSettingsModel"; empty while that table does not exist.
LogbookTablePage {
    objectName: "SettingsViewPage"
    title: qsTr("Settings")
    model: typeof LogbookSettingsModel !== "undefined" ? LogbookSettingsModel : null
}
