import QtQuick 2.15
import "../Components"

// The radar oscillogram, floating over the chart.
TitledPanel {
    visible: false
    width: 400 * sf
    height: 150 * sf
    title: qsTr("Oscillogram")
    function open() { visible = true }
    function close() { visible = false }
}
