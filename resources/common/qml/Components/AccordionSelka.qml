import QtQuick 2.15

// Collapsible sections built from `model`: an array of objects with `title` and `component`.
Flickable {
    id: root
    property var model: []

    contentHeight: column.height
    clip: true
    boundsBehavior: Flickable.StopAtBounds

    Column {
        id: column
        width: root.width
        Repeater {
            model: root.model
            delegate: Item {
                id: section
                property bool collapsed: true
                width: column.width
                height: collapsed ? header.height : header.height + content.height + 20 * sf
                clip: true
                Behavior on height { NumberAnimation { duration: 200 } }

                AccordionHeader {
                    id: header
                    width: parent.width
                    title: modelData.title
                    collapsed: section.collapsed
                    onToggled: section.collapsed = !section.collapsed
                }
                Loader {
                    id: content
                    anchors.top: header.bottom
                    width: parent.width
                    sourceComponent: modelData.component
                }
            }
        }
    }
}
