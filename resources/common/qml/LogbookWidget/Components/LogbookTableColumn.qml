import QtQuick 2.15
import QtQuick.Controls 1.4
import "qrc:/common/js/OutsideText.js" as OutsideText

// A plain text column of a logbook table: the role's value, or nothing when it is undefined. Texts
// from outside equipment (sensor names, sentences) are shown as they are, never as rich text.
TableViewColumn {
    delegate: Text {
        text: OutsideText.shown(styleData.value)
        leftPadding: styleData.column === 0 ? 3 : 0
        font.family: fontSemiBold.name
        font.pixelSize: 14 * sf
        elide: Text.ElideRight
        textFormat: Text.PlainText
        verticalAlignment: Text.AlignVCenter
        color: styleData.selected ? styles.tableWidget.colorTextHighlighted : styles.tableWidget.colorText
    }
}
