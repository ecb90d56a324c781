import QtQuick 2.15

// A text cell of the installed charts tree: semi-bold, elided, in the row's text colour. Names
// come from media and the chart engine, so they are shown as plain text, never as markup.
Text {
    property bool selected: false
    textFormat: Text.PlainText
    elide: Text.ElideRight
    verticalAlignment: Text.AlignVCenter
    font.family: fontSemiBold.name
    font.pixelSize: 16 * sf
    color: selected ? styles.tableWidget.colorTextHighlighted : styles.tableWidget.colorText
}
