import QtQuick 2.15
import "../Components"

// The strip of the active route along the bottom of the chart.
TitledPanel {
    height: 40 * sf
    title: qsTr("Voyage")
}
