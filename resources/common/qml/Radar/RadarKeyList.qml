import QtQuick 2.15
import "qrc:/common/qml/Components"

// A list of choices of one radar key in an operating panel: the choices come from `listKey` (the
// global lists of choices, or the radar's own list while `radarList`), choosing writes the index.
ComboBoxSelka {
    id: list
    property Item panel: null
    property int key: -1
    property int listKey: -1
    property bool radarList: false

    autoWidth: false
    onActivated: if (panel) panel.write(key, index)

    function choices() { return panel ? (radarList ? panel.list(panel.value(listKey)) : panel.config(listKey)) : [] }
    function load() {
        if (!panel)
            return
        model = choices()
        currentIndex = Math.round(panel.number(key))
    }
    Component.onCompleted: load()
    Connections {
        target: list.panel
        function onReload() { list.load() }
        function onReceived(key, value) {
            if (key === list.key) {
                list.currentIndex = Math.round(Number(value)) || 0
            } else if (list.radarList && key === list.listKey) {
                var index = list.currentIndex
                list.model = list.panel.list(value)
                list.currentIndex = index
            }
        }
    }
}
