import QtQuick 2.15
import QtQuick.Controls 1.4
import "qrc:/common/js/OutsideText.js" as OutsideText

// A plain text column of a logbook table: the role's value, or nothing when it is undefined. Texts
// from outside equipment (sensor names, sentences) are shown as they are, never as rich text.
// `widest` is the widest text its cells have shown; the table widens the column to it while it has
// room, so that a text is not cut short beside an empty part of the table. `show`, when a page sets
// it, makes the cell's text from the role's value (a figure in the operator's unit).
TableViewColumn {
    id: column
    property real widest: 0
    property var show: null
    function fit(textWidth) {
        if (textWidth > widest)
            widest = textWidth
    }

    delegate: Text {
        objectName: column.role + styleData.row
        text: OutsideText.shown(column.show && styleData.value !== undefined ? column.show(styleData.value) : styleData.value)
        leftPadding: styleData.column === 0 ? 3 : 0
        // Apart from the next column's text.
        rightPadding: 6 * sf
        font.family: fontSemiBold.name
        font.pixelSize: 14 * sf
        elide: Text.ElideRight
        textFormat: Text.PlainText
        verticalAlignment: Text.AlignVCenter
        color: styleData.selected ? styles.tableWidget.colorTextHighlighted : styles.tableWidget.colorText
        onImplicitWidthChanged: column.fit(implicitWidth)
        Component.onCompleted: column.fit(implicitWidth)
    }
}
