import QtQuick 2.15

// The longitude cell of the markers table.
MarkersCoordEdit {
    inputMask: "000°00.000;0"
    positive: "E"
    negative: "W"
}
