import QtQuick 2.15

// A text cell of the installed charts tree: semi-bold, elided, in the row's text colour.
Text {
    property bool selected: false
    elide: Text.ElideRight
    verticalAlignment: Text.AlignVCenter
    font.family: fontSemiBold.name
    font.pixelSize: 16 * sf
    color: selected ? styles.tableWidget.colorTextHighlighted : styles.tableWidget.colorText
}
