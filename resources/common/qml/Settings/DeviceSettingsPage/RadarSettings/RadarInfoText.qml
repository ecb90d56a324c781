import QtQuick 2.15
import "qrc:/common/qml/Components"

// A diagnostic text of the editing radar: "N/D" until the radar's report `infoKey` arrives, then
// what `read` makes of the reports.
LabelSelka {
    id: info
    property Item page: null
    property int infoKey: -1
    property var read: null
    property string empty: "N/D"

    height: implicitHeight
    verticalAlignment: Text.AlignTop
    text: empty
    function load() {
        var t = read ? read() : ""
        text = t === undefined || t === null || t === "" ? empty : t
    }
    Connections {
        target: info.page
        function onReceived(key, value) { if (key === info.infoKey) info.load() }
    }
}
