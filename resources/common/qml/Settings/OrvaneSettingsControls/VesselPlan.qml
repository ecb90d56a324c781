import QtQuick 2.15

// A plan view of the hull, bow up, with the CCRP and an optional marked point (metres forward
// and to starboard of the CCRP).
Item {
    id: root
    property real toBow: 0
    property real toStern: 0
    property real toPort: 0
    property real toStarboard: 0
    property bool showPoint: false
    property real pointForward: 0
    property real pointStarboard: 0
    readonly property real hullLength: Math.max(toBow + toStern, 1)
    readonly property real hullBeam: Math.max(toPort + toStarboard, 1)
    readonly property real metre: Math.min((height - 10 * sf) / hullLength, (width - 10 * sf) / hullBeam)

    width: 120 * sf
    height: 160 * sf

    Rectangle {
        id: hull
        width: root.hullBeam * root.metre
        height: root.hullLength * root.metre
        anchors.centerIn: parent
        radius: width / 3
        color: "transparent"
        border.color: styles.controls.colorBorder
        border.width: 2
    }
    Rectangle { // CCRP
        width: 8 * sf
        height: width
        radius: width / 2
        color: styles.controls.colorBorder
        x: hull.x + root.toPort * root.metre - width / 2
        y: hull.y + root.toBow * root.metre - height / 2
    }
    Rectangle { // marked point
        visible: root.showPoint
        width: 8 * sf
        height: width
        color: "red"
        x: hull.x + (root.toPort + root.pointStarboard) * root.metre - width / 2
        y: hull.y + (root.toBow - root.pointForward) * root.metre - height / 2
    }
}
