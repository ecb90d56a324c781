import QtQuick 2.15
import "../Components"

// The strip with the most dangerous alert and the alert counts, at the top of the right-hand column.
TitledPanel {
    title: qsTr("Alerts")
}
