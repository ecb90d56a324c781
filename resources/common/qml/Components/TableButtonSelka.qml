import QtQuick 2.15

// Icon button centred in a table cell.
Item {
    id: root
    property alias source: icon.source
    property color color: !enabled ? "#1A2626"
                                   : (mouse.containsMouse && selected ? styles.tableWidget.colorImageHoveredHighlighted
                                      : mouse.containsMouse ? styles.tableWidget.colorImageHovered
                                      : selected ? styles.tableWidget.colorImageHighlighted
                                      : styles.tableWidget.colorImage)
    property real size: 24
    property bool selected: typeof styleData !== "undefined" && styleData.selected === true
    signal clicked()

    implicitWidth: size * sf
    implicitHeight: size * sf

    ImageColored {
        id: icon
        anchors.centerIn: parent
        width: root.size * sf
        height: root.size * sf
        color: root.color
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.clicked()
    }
}
