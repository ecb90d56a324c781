import QtQuick 2.15
import QtQuick.Controls 1.4
import "qrc:/common/js/OutsideText.js" as OutsideText

// A column of the observations log whose text the page makes from the role's value.
TableViewColumn {
    id: column
    property var show: function(value) { return value }
    width: 80 * sf
    delegate: Text {
        objectName: column.role + styleData.row
        text: styleData.value === undefined ? "" : OutsideText.shown(column.show(styleData.value))
        leftPadding: 0
        font.family: fontSemiBold.name
        font.pixelSize: 14 * sf
        elide: Text.ElideRight
        textFormat: Text.PlainText
        verticalAlignment: Text.AlignVCenter
        color: styleData.selected ? styles.tableWidget.colorTextHighlighted : styles.tableWidget.colorText
    }
}
