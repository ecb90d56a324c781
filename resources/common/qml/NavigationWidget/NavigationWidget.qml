import QtQuick 2.15
import "../Components"

// The navigation data panel: time and date over the cells of COG, HDG, SOG, STW, DPT, POS, ROT, water
// area, wind and odometer. The side column shows the visible cells with the date row and the cell
// chooser; the navigation data page shows the hidden ones (`showReverseData`) without either.
TitledPanel {
    property bool showDate: true
    property bool showDataChooser: true
    property bool showReverseData: false
    // The date row, the cells and the chooser button; the cells as high as the whole catalogue
    // (eight cells of 42 and two of 56), all of which are shown by default.
    readonly property real dataHeight: ((showDate ? 30 : 0) + 8 * 42 + 2 * 56 + (showDataChooser ? 25 : 0)) * sf
    implicitHeight: dataHeight
    title: qsTr("Navigation data")
}
