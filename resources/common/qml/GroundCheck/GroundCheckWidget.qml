import QtQuick 2.15
import "../Components"

// The grounding-check scan zone ahead of own ship.
TitledPanel {
    signal clicked()
    title: qsTr("Grounding check")
    MouseArea { anchors.fill: parent; onClicked: parent.clicked() }
}
