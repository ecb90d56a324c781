import QtQuick 2.15
import "qrc:/common/qml/Components"

// A check box of one radar key in an operating panel: a click writes its new state (then
// `written`), and it follows the radar.
CheckBoxSelka {
    id: box
    property Item panel: null
    property int key: -1
    signal written()

    onClicked: {
        if (panel)
            panel.write(key, checked)
        written()
    }

    function load() { if (panel) checked = panel.flag(key) }
    Component.onCompleted: load()
    Connections {
        target: box.panel
        function onReload() { box.load() }
        function onReceived(key, value) { if (key === box.key) box.checked = box.panel.truth(value) }
    }
}
