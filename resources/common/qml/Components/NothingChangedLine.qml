import QtQuick 2.15
import QtQuick.Controls 2.15

// The line beside a number entry (its parent, the text the officer types into) whose commit found no
// number (an emptied entry, a figure it cannot read): the entry shows its old value again and this
// says that nothing was changed, until the officer goes back into the entry or a few seconds pass.
ToolTip {
    id: line
    objectName: "nothingChangedLine"
    timeout: 4000
    // The click beside the entry that ended it would close the line at once on its release.
    closePolicy: Popup.NoAutoClose

    function say(blank) {
        text = blank ? qsTr("Empty entry: nothing was changed") : qsTr("Not a number: nothing was changed")
        open()
    }
    Connections {
        target: line.parent
        function onActiveFocusChanged() {
            if (line.parent.activeFocus)
                line.close()
        }
        // The page or panel of the entry closed: the line would stand alone over what lies beneath.
        function onVisibleChanged() {
            if (!line.parent.visible)
                line.close()
        }
    }
}
