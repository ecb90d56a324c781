import QtQuick 2.15
import QtQuick.Controls 2.15
import "qrc:/common/js/OutsideText.js" as OutsideText

// The text cell of the route tables; route names come from files and peers and show as plain text.
Label {
    readonly property bool inTable: typeof styleData !== "undefined"
    readonly property bool rowSelected: inTable && styleData.selected === true

    text: inTable ? OutsideText.shown(styleData.value) : ""
    textFormat: Text.PlainText
    horizontalAlignment: Text.AlignLeft
    verticalAlignment: Text.AlignVCenter
    wrapMode: Text.WordWrap
    // Apart from the next column's text: a name shrunk to its cell ran into the version beside it
    // ("10:43:51" and "0" read "10:43:510").
    rightPadding: 6 * sf
    // A long name (a search pattern's route with its date and time) shrinks to the cell's lines
    // rather than run over the row below or under the header.
    fontSizeMode: Text.Fit
    minimumPixelSize: 8 * sf
    clip: true
    font.family: fontSemiBold.name
    font.pixelSize: 14 * sf
    color: rowSelected ? styles.tableWidget.colorTextHighlighted : styles.tableWidget.colorText
}
