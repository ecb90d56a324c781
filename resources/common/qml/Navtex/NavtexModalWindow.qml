import QtQuick 2.15
import "../Components"

// A NAVTEX message floating over the window.
TitledPanel {
    visible: false
    width: 500 * sf
    height: 300 * sf
    title: qsTr("NAVTEX message")
    function open() { visible = true }
    function close() { visible = false }
}
