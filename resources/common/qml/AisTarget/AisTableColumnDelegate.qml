import QtQuick 2.15
import QtQuick.Controls 2.15
import "qrc:/common/js/OutsideText.js" as OutsideText

// A cell of the targets table: its value elided on the right and vertically centred, semi-bold,
// in the highlighted text colour on the selected row; the first column keeps a small left padding.
// Names and call signs come from the targets' own reports and show as plain text.
Label {
    property var value
    property int column: 0
    property bool selected: false

    text: OutsideText.shown(value)
    textFormat: Text.PlainText
    elide: Text.ElideRight
    verticalAlignment: Text.AlignVCenter
    leftPadding: column === 0 ? 3 : 0
    font.family: fontSemiBold.name
    font.pixelSize: 14 * sf
    color: selected ? styles.tableWidget.colorTextHighlighted : styles.tableWidget.colorText
}
