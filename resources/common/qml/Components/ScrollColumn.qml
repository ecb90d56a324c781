import QtQuick 2.15
import QtQuick.Controls 2.15

// A column of controls that scrolls when it is taller than its place, with its scroll bar shown
// then: the side column's target pages are shorter than their fields at 1080 and 800 pixels.
Flickable {
    id: flick

    default property alias content: column.data
    property alias spacing: column.spacing
    property real margins: 10 * sf

    clip: true
    contentWidth: width
    contentHeight: column.height + 2 * margins
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar { policy: flick.contentHeight > flick.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff }

    Column {
        id: column
        x: flick.margins
        y: flick.margins
        width: flick.width - 2 * flick.margins
    }
}
