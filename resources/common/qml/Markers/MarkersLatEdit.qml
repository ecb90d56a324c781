import QtQuick 2.15

// The latitude cell of the markers table.
MarkersCoordEdit {
    inputMask: "00°00.000;0"
    positive: "N"
    negative: "S"
}
