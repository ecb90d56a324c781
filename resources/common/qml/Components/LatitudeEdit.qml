import QtQuick 2.15

// Latitude entry: "00°00.000'N" and the other two notations.
CoordinateEdit {
    id: root
    property alias latitude: root.valueText
    isLongitude: false

    function getLatDouble() {
        return toDouble()
    }
}
