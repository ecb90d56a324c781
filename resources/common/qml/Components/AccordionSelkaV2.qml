import QtQuick 2.15

// Collapsible sections declared as `AccordionPage` children; they are moved into a scrolling column.
Item {
    id: root
    default property alias pages: holder.data

    Item { id: holder; visible: false }

    Flickable {
        anchors.fill: parent
        contentHeight: column.height
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        Column {
            id: column
            width: root.width
        }
    }

    // Appends a page made after the accordion was built.
    function addPage(page) {
        page.parent = column
        page.width = Qt.binding(function() { return column.width })
    }

    Component.onCompleted: {
        var children = []
        for (var i = 0; i < holder.children.length; ++i)
            children.push(holder.children[i])
        for (var j = 0; j < children.length; ++j) {
            if (children[j].hasOwnProperty("isColapsed"))
                addPage(children[j])
        }
    }
}
