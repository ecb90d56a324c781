import QtQuick 2.15
import QtQuick.Controls 2.15
import "qrc:/common/js/OutsideText.js" as OutsideText

// The attributes of one feature, or the facts of one cell: a name and a value per row.
ListView {
    id: list
    objectName: "attributeList"
    model: ObjectTableModel
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    flickableDirection: Flickable.AutoFlickIfNeeded
    ScrollBar.vertical: ScrollBar {}
    ScrollBar.horizontal: ScrollBar {}

    delegate: Rectangle {
        width: list.width
        height: Math.max(nameText.implicitHeight, valueText.implicitHeight) + 8 * sf
        color: index % 2 ? styles.tableWidget.colorRowBackgroundSecond : styles.tableWidget.colorRowBackgroundFirst
        Text {
            id: nameText
            anchors { left: parent.left; leftMargin: 5 * sf; verticalCenter: parent.verticalCenter }
            width: parent.width * 2 / 3 - 5 * sf
            text: NameRole
            elide: Text.ElideRight
            font.family: fontSemiBold.name
            font.pixelSize: 14 * sf
            color: styles.tableWidget.colorText
        }
        Text {
            id: valueText
            anchors { left: nameText.right; right: parent.right; verticalCenter: parent.verticalCenter }
            textFormat: Text.PlainText
            text: OutsideText.shown(ValueRole, true)
            wrapMode: Text.Wrap
            font.family: fontSemiBold.name
            font.pixelSize: 14 * sf
            color: styles.tableWidget.colorText
        }
        MouseArea {
            anchors.fill: parent
            onDoubleClicked: ObjectTableModel.showAtt(index)
        }
    }
}
