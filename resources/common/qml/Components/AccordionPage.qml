import QtQuick 2.15

// One section of `AccordionSelkaV2`; `delegate` is its content.
Item {
    id: root
    property string title: ""
    property Component delegate: null
    property bool isColapsed: true
    property real pageMargins: 0

    height: isColapsed ? header.height : header.height + content.height + 2 * pageMargins
    clip: true
    Behavior on height { NumberAnimation { duration: 200 } }

    AccordionHeader {
        id: header
        width: parent.width
        title: root.title
        collapsed: root.isColapsed
        onToggled: root.isColapsed = !root.isColapsed
    }
    Loader {
        id: content
        anchors.top: header.bottom
        anchors.topMargin: root.pageMargins
        x: root.pageMargins
        width: root.width - 2 * root.pageMargins
        sourceComponent: root.delegate
    }
}
