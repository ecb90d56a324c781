import QtQuick 2.15

// Square icon button in lists.
Rectangle {
    id: root
    property alias source: icon.source
    property color imageColor: !enabled ? styles.tableWidget.colorButtonContentDisabled
                                        : (mouse.containsMouse ? styles.tableWidget.colorButtonContentHovered
                                                               : styles.tableWidget.colorButtonContent)
    signal clicked()

    width: 30 * sf
    height: 30 * sf
    color: !enabled ? styles.tableWidget.colorButtonBackgroundDisabled
                    : (mouse.containsMouse ? styles.tableWidget.colorButtonBackgroundHovered
                                           : styles.tableWidget.colorButtonBackground)

    ImageColored {
        id: icon
        anchors.fill: parent
        anchors.margins: 3
        color: root.imageColor
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.clicked()
    }
}
