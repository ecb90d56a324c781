import QtQuick 2.15
import "../Components"

// Editor of an event mark, opened on the chart where the operator clicked the mark.
TitledPanel {
    id: root
    property int number: 0
    property string markName: ""
    property string markText: ""
    visible: false
    width: 260 * sf
    height: 60 * sf
    title: qsTr("Event mark %1").arg(number) + (markName.length > 0 ? ": " + markName : "")

    // Shows the editor at (px, py) of its parent, kept inside the parent.
    function show(px, py, markNumber, name, text) {
        number = markNumber
        markName = name
        markText = text
        x = parent ? Math.max(0, Math.min(px, parent.width - width)) : px
        y = parent ? Math.max(0, Math.min(py, parent.height - height)) : py
        visible = true
    }
    function close() { visible = false }
}
