import QtQuick 2.15
import QtQuick.Controls 2.15

// Label style of the water-level views' tool tips; hidden until a view shows it.
Label {
    visible: false
    padding: 2
    background: Rectangle {
        border.width: 1
        border.color: "black"
        radius: 2
    }
}
