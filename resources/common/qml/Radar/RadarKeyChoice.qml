import QtQuick 2.15
import "qrc:/common/qml/Components"

// A fixed list of choices whose index is one radar key: choosing writes the index, and it follows
// the radar.
ComboBoxSelka {
    id: choice
    property Item panel: null
    property int key: -1

    autoWidth: false
    onActivated: if (panel) panel.write(key, index)

    function load() { if (panel) currentIndex = Math.round(panel.number(key)) }
    Component.onCompleted: load()
    Connections {
        target: choice.panel
        function onReload() { choice.load() }
        function onReceived(key, value) { if (key === choice.key) choice.currentIndex = Math.round(Number(value)) || 0 }
    }
}
