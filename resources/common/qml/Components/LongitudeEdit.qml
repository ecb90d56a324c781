import QtQuick 2.15

// Longitude entry: "000°00.000'E" and the other two notations.
CoordinateEdit {
    id: root
    property alias longitude: root.valueText
    isLongitude: true

    function getLonDouble() {
        return toDouble()
    }
}
