import QtQuick 2.15
import "qrc:/common/qml/Radar"

// The radar oscillogram over the main window, clear of its right-hand column; made when a radar
// settings page first opens it.
RadarOscWindow {
    z: 100
    rightPanelWidth: rightLayout.width
}
