import QtQuick 2.15

// Header of an accordion section: an arrow turned while collapsed and the title; a click toggles.
Rectangle {
    id: root
    property string title: ""
    property bool collapsed: true
    signal toggled()

    height: 20 * sf
    color: styles.tableWidget.colorSectionBackground

    ImageColored {
        id: arrow
        anchors.left: parent.left
        anchors.leftMargin: 3
        anchors.verticalCenter: parent.verticalCenter
        width: 15 * sf
        height: 15 * sf
        source: "qrc:/common/images/Components/" + styles.paletteString + "/Open_tree.png"
        color: styles.bottomWidget.colorControlTextHighlited
        rotation: root.collapsed ? -90 : 0
    }
    Text {
        anchors.left: arrow.right
        anchors.leftMargin: 5
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        text: root.title
        elide: Text.ElideRight
        font.family: fontBold.name
        font.bold: true
        font.pixelSize: 16 * sf
        color: styles.bottomWidget.colorControlTextHighlited
    }
    MouseArea {
        anchors.fill: parent
        onClicked: root.toggled()
    }
}
