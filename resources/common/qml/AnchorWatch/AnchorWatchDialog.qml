import QtQuick 2.15
import "../Components"

// Asks for the radius of the safety circle and activates the anchor watch.
TitledPanel {
    visible: false
    width: 500 * sf
    height: 110 * sf
    title: qsTr("Activate anchor watch?")
    function open() { visible = true }
    function close() { visible = false }
}
