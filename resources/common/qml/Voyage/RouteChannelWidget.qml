import QtQuick 2.15
import "../Components"

// Own ship in the channel of the current leg, seen along the leg.
TitledPanel {
    signal clicked()
    title: qsTr("Route channel")
    MouseArea { anchors.fill: parent; onClicked: parent.clicked() }
}
