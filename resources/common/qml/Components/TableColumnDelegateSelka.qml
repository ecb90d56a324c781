import QtQuick 2.15
import QtQuick.Controls 2.15
import "qrc:/common/js/OutsideText.js" as OutsideText

// Text cell of a table (the table's item delegate provides `styleData`). Values come from files,
// sentences and peers, so they are shown as plain text, never as markup.
Label {
    readonly property bool inTable: typeof styleData !== "undefined"
    readonly property bool rowSelected: inTable && styleData.selected === true

    text: inTable ? OutsideText.shown(styleData.value) : ""
    textFormat: Text.PlainText
    elide: Text.ElideRight
    verticalAlignment: Text.AlignVCenter
    leftPadding: inTable && styleData.column === 0 ? 3 : 0
    font.family: fontSemiBold.name
    font.pixelSize: 14 * sf
    color: rowSelected ? styles.tableWidget.colorTextHighlighted : styles.tableWidget.colorText
}
