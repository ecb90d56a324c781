import QtQuick 2.15
import vlm.settings 1.3
import "../Components"

// Own ship in the channel of the current leg, seen along the leg: the route line in the middle, the
// port (red) and starboard (green) cross-track limits, a distance ruler across, and own ship at its
// cross-track distance, as wide as its hull lies across the leg. A click moves the strip between
// the side column and the top of the window. Distances are in nautical miles.
Rectangle {
    id: channel
    signal clicked()

    readonly property var voyageModel: typeof VoyageModel !== "undefined" ? VoyageModel : null
    readonly property var processor: typeof VoyageProcessor !== "undefined" ? VoyageProcessor : null
    readonly property var ship: typeof OwnShip !== "undefined" ? OwnShip : null
    readonly property var ecs: typeof Settings !== "undefined" && Settings !== null ? Settings.ECS : null
    readonly property var vessel: typeof Settings !== "undefined" && Settings !== null ? Settings.Vessel : null

    property bool isVoyageActive: processor ? !!processor.isVoyageActivated : false
    property int wpIndex: -1
    // NaN while own ship's position is lost: no cross-track distance, and no ship to draw.
    property real xtd: 0.0
    readonly property bool xtdKnown: !isNaN(xtd)
    property real xtdPORT: 0.0
    property real xtdSTBD: 0.0
    property real lagDirection: 0.0
    property real shipWidth: 0.0
    property real shipDiffAngle: 0.0
    property real ccrpOffset: 0.0
    property real leftViewportDistanceFromLag: 0.0
    property real rightViewportDistanceFromLag: 0.0
    property int pixelsInMile: 0
    property int unitSmallDistance: ecs ? Number(ecs.getSetting(EcsSettings.UNITS_SMALL_DISTANCE)) : 0
    property real ccrpA: vesselSetting(VesselSettings.VESSEL_CCRP_A)
    property real ccrpB: vesselSetting(VesselSettings.VESSEL_CCRP_B)
    property real ccrpC: vesselSetting(VesselSettings.VESSEL_CCRP_C)
    property real ccrpD: vesselSetting(VesselSettings.VESSEL_CCRP_D)
    readonly property bool isShipNormal: xtd + ccrpOffset - shipWidth / 2 > -xtdPORT
                                         && xtd + ccrpOffset + shipWidth / 2 < xtdSTBD

    // No channel while the leg has no limits: the scale would divide by zero.
    readonly property bool hasChannel: isFinite(xtdPORT) && isFinite(xtdSTBD) && (xtdPORT !== 0 || xtdSTBD !== 0)
                                       && pixelsInMile > 0
    // The ruler's major step and the side it was computed for.
    property real majorStep: 0
    property real rulerSide: 0
    readonly property real routeLineX: leftViewportDistanceFromLag * pixelsInMile

    color: styles.channelWidget.colorBackground
    clip: true

    function vesselSetting(key) {
        var value = vessel ? Number(vessel.getSetting(key)) : 0
        return isNaN(value) ? 0 : value
    }
    function validCourse(course) {
        return typeof course === "number" && !isNaN(course) && course !== 361
    }
    function radians(degrees) { return degrees * Math.PI / 180 }

    function calculateViewport() {
        if (!(isFinite(xtdPORT) && isFinite(xtdSTBD) && (xtdPORT !== 0 || xtdSTBD !== 0))) {
            leftViewportDistanceFromLag = 0.0
            rightViewportDistanceFromLag = 0.0
            pixelsInMile = 0
            calcRulerDistance(0)
            return
        }
        var side
        if (xtd > 0) {
            leftViewportDistanceFromLag = xtdPORT * 1.1
            rightViewportDistanceFromLag = Math.max(Math.abs(xtd), xtdSTBD) * 1.1
            side = rightViewportDistanceFromLag
        } else if (xtd < 0) {
            rightViewportDistanceFromLag = xtdSTBD * 1.1
            leftViewportDistanceFromLag = Math.max(Math.abs(xtd), xtdPORT) * 1.1
            side = leftViewportDistanceFromLag
        } else {
            leftViewportDistanceFromLag = xtdPORT * 1.1
            rightViewportDistanceFromLag = xtdSTBD * 1.1
            side = leftViewportDistanceFromLag
        }
        var span = leftViewportDistanceFromLag + rightViewportDistanceFromLag
        pixelsInMile = span > 0 ? Math.floor(width / span) : 0
        calcRulerDistance(side)
    }

    // The width the hull covers across the leg and the offset of its centre from the CCRP, at the
    // heading, else the course over ground; without either they stay as they were.
    function calcShipWidth() {
        if (!isFinite(lagDirection))
            return
        var course = ship ? ship.hdg() : undefined
        if (!validCourse(course))
            course = ship ? ship.cog() : undefined
        if (!validCourse(course))
            return
        var k = Math.abs(radians(course - lagDirection))
        var metres = Math.abs((ccrpA + ccrpB) * Math.sin(k)) + Math.abs((ccrpC + ccrpD) * Math.cos(k))
        shipWidth = metres / 1852
        shipDiffAngle = lagDirection - course
        calculateOffset(radians(course - lagDirection))
    }
    function calculateOffset(d) {
        var ab = (ccrpA + ccrpB) / 2 - ccrpB
        var bc = (ccrpC + ccrpD) / 2 - ccrpC
        ccrpOffset = (ab * Math.sin(d) + bc * Math.cos(d)) / 1852
    }

    // The ruler's major step (NM) for m miles on the larger side: round metres or cables.
    function calcRulerDistance(m) {
        rulerSide = m
        var step = 0
        if (unitSmallDistance === 1) {
            var h = m * 1852
            var metres = h <= 0 ? 0 : h <= 50 ? 10 : h <= 100 ? 20 : h <= 250 ? 50 : h <= 500 ? 100
                       : h <= 1000 ? 200 : h <= 2000 ? 500 : 0
            step = metres / 1852
        } else {
            var c = m * 10
            var cables = c <= 0 ? 0 : c <= 0.05 ? 0.01 : c <= 0.1 ? 0.025 : c <= 0.2 ? 0.05 : c <= 0.3 ? 0.07
                       : c <= 0.5 ? 0.12 : c <= 1.5 ? 0.3 : 0
            step = cables / 10
        }
        majorStep = step
    }
    function distanceLabel(miles) {
        return unitSmallDistance === 1 ? Number(miles * 1852).toFixed(0) : Number(miles * 10).toFixed(1)
    }
    // Ticks every half step from the route line to both edges, every second one major and
    // labelled; none while a half step is under a pixel.
    function rulerTicks() {
        var ticks = []
        var stepPixels = majorStep / 2 * pixelsInMile
        if (!hasChannel || !(majorStep > 0) || !(stepPixels >= 1))
            return ticks
        for (var count = 0; routeLineX - count * stepPixels >= 0; ++count)
            ticks.push({ x: routeLineX - count * stepPixels, major: count % 2 === 0,
                         label: count % 2 === 0 ? distanceLabel(majorStep / 2 * count) : "" })
        for (count = 1; routeLineX + count * stepPixels <= width; ++count)
            ticks.push({ x: routeLineX + count * stepPixels, major: count % 2 === 0,
                         label: count % 2 === 0 ? distanceLabel(majorStep / 2 * count) : "" })
        return ticks
    }
    // A distance that rounds to nothing reads without a sign ("0 m", never "-0 m").
    function rounded(value, decimals) {
        var text = Number(value).toFixed(decimals)
        return Number(text) === 0 ? Number(0).toFixed(decimals) : text
    }
    function xtdText() {
        if (!xtdKnown)
            return qsTr("XTD") + " " + qsTr("N/D")
        if (unitSmallDistance === 0)
            return qsTr("XTD") + " " + rounded(xtd * 10, 1) + " " + qsTr("cbl")
        return qsTr("XTD") + " " + rounded(xtd * 1852, 0) + " " + qsTr("m")
    }
    function reset() {
        wpIndex = -1
        xtd = 0.0
        xtdSTBD = 0.0
        xtdPORT = 0.0
        lagDirection = 0.0
        leftViewportDistanceFromLag = 0.0
        rightViewportDistanceFromLag = 0.0
    }

    onIsVoyageActiveChanged: if (!isVoyageActive) reset()
    // The leg's limits and course, taken when the leg changes. Between activation and the first
    // voyage parameters the model names leg 0 without its values: they are taken again with the
    // parameters that bring them, else the first leg would stay without a channel.
    function readLeg() {
        if (voyageModel && wpIndex !== -1) {
            xtdPORT = voyageModel.xtdPort()
            xtdSTBD = voyageModel.xtdStbd()
            lagDirection = voyageModel.currentLagDirection()
        }
        calculateViewport()
    }
    readonly property bool legKnown: isFinite(xtdPORT) && isFinite(xtdSTBD) && isFinite(lagDirection)

    onWpIndexChanged: readLeg()
    onXtdChanged: calculateViewport()
    onWidthChanged: calculateViewport()
    onLagDirectionChanged: calcShipWidth()
    Component.onCompleted: calcShipWidth()

    Connections {
        target: channel.voyageModel
        ignoreUnknownSignals: true
        function onVoyageParametersChanged() {
            var leg = channel.voyageModel.wpIndex()
            var sameLeg = leg === channel.wpIndex
            channel.wpIndex = leg
            if (sameLeg && !channel.legKnown)
                channel.readLeg()
            channel.xtd = channel.voyageModel.xtd()
        }
    }
    Connections {
        target: channel.ship
        ignoreUnknownSignals: true
        function onHdgChanged() { channel.calcShipWidth() }
        function onCogChanged() { channel.calcShipWidth() }
    }
    Connections {
        target: channel.vessel
        ignoreUnknownSignals: true
        function onSettingChanged(key, value) {
            if (key < VesselSettings.VESSEL_CCRP_A || key > VesselSettings.VESSEL_CCRP_D)
                return
            channel.ccrpA = channel.vesselSetting(VesselSettings.VESSEL_CCRP_A)
            channel.ccrpB = channel.vesselSetting(VesselSettings.VESSEL_CCRP_B)
            channel.ccrpC = channel.vesselSetting(VesselSettings.VESSEL_CCRP_C)
            channel.ccrpD = channel.vesselSetting(VesselSettings.VESSEL_CCRP_D)
            channel.calcShipWidth()
        }
    }
    Connections {
        target: channel.ecs
        ignoreUnknownSignals: true
        function onSettingChanged(key, value) {
            if (key !== EcsSettings.UNITS_SMALL_DISTANCE)
                return
            channel.unitSmallDistance = Number(value)
            channel.calcRulerDistance(channel.rulerSide)
        }
    }

    MouseArea {
        anchors.fill: parent
        onClicked: channel.clicked()
    }

    // A column of dots across the strip's height.
    component Dots: Column {
        id: dots
        property real size: 2 * sf
        property color dotColor
        spacing: dots.size
        Repeater {
            model: Math.max(0, Math.floor(channel.height / (2 * dots.size)))
            Rectangle { width: dots.size; height: dots.size; radius: dots.size / 2; color: dots.dotColor }
        }
    }

    Item {
        objectName: "channelDrawing"
        anchors.fill: parent
        visible: channel.hasChannel

        Repeater {
            objectName: "channelRuler"
            model: channel.hasChannel ? channel.rulerTicks() : []
            Item {
                x: modelData.x
                height: channel.height
                Rectangle {
                    width: (modelData.major ? 2 : 1) * sf
                    x: -width / 2
                    height: channel.height * (modelData.major ? 0.3 : 0.2)
                    anchors.verticalCenter: parent.verticalCenter
                    color: styles.channelWidget.colorLines
                }
                // Above the major tick; left out where it would run into its neighbours.
                Text {
                    visible: modelData.major && implicitWidth + 4 <= channel.majorStep * channel.pixelsInMile
                    anchors.horizontalCenter: parent.horizontalCenter
                    height: channel.height * 0.33
                    verticalAlignment: Text.AlignBottom
                    text: modelData.label
                    font.family: "sans-serif"
                    font.pixelSize: Math.max(1, channel.height * 0.4)
                    fontSizeMode: Text.VerticalFit
                    horizontalAlignment: Text.AlignHCenter
                    color: styles.channelWidget.colorText
                }
            }
        }
        Dots {
            objectName: "channelRouteLine"
            size: 2 * sf
            dotColor: styles.channelWidget.colorRouteRed
            x: channel.routeLineX - width / 2
        }
        Dots {
            objectName: "channelPortLimit"
            size: 4 * sf
            dotColor: styles.channelWidget.colorRouteRed
            x: channel.routeLineX - channel.xtdPORT * channel.pixelsInMile - width / 2
        }
        Dots {
            objectName: "channelStarboardLimit"
            size: 4 * sf
            dotColor: styles.channelWidget.colorRouteGreen
            x: channel.routeLineX + channel.xtdSTBD * channel.pixelsInMile - width / 2
        }
        Item {
            id: ownShip
            objectName: "channelShip"
            visible: channel.xtdKnown
            x: (channel.leftViewportDistanceFromLag + channel.xtd) * channel.pixelsInMile
            height: channel.height
            Image {
                width: channel.height / 3
                height: channel.height
                x: -width / 2
                rotation: -channel.shipDiffAngle
                source: "qrc:/common/icons/Ship.png"
            }
            Rectangle {
                objectName: "channelShipBand"
                width: channel.shipWidth * channel.pixelsInMile
                height: channel.height * 0.15 * sf
                x: channel.ccrpOffset * channel.pixelsInMile - width / 2
                anchors.verticalCenter: parent.verticalCenter
                color: channel.isShipNormal ? styles.channelWidget.colorShipBorder : styles.channelWidget.colorShipAlert
            }
        }
    }

    Text {
        objectName: "channelXtdText"
        anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom }
        text: channel.xtdText()
        font.family: fontRegular.name
        font.pixelSize: Math.max(1, channel.height * 0.3)
        color: styles.channelWidget.colorText
    }
}
