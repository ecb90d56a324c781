import QtQuick 2.15
import QtQuick.Controls 2.15
import vlm.settings 1.3
import "../Components"
import "qrc:/common/js/Methods.js" as Methods
import "qrc:/common/js/OutsideText.js" as OutsideText

// The "Route" page of the side panel while a voyage runs: the route's name and check status, the
// waypoint steered for (choosing another restarts the voyage towards it), bearing, distance and time
// to the wheel-over line, the leg's course and the ETA at the end; the next waypoint with its leg
// and turn; the distance passed and the time remaining. Read again at each voyage parameters.
Item {
    id: page
    objectName: "voyageInfoWidget"
    anchors.fill: parent

    readonly property var voyageModel: typeof VoyageModel !== "undefined" ? VoyageModel : null
    readonly property var processor: typeof VoyageProcessor !== "undefined" ? VoyageProcessor : null
    readonly property var ecs: typeof Settings !== "undefined" && Settings !== null ? Settings.ECS : null
    // Without the time settings model the ETA has no zone text.
    readonly property var timeModel: typeof TimeSettingModel !== "undefined" ? TimeSettingModel : null

    property bool isVoyageActive: processor ? !!processor.isVoyageActivated : false
    property int wpIndex: -1
    property int nextPointIndex: -1
    property var currentWayPointList: []
    property int unitDistanceValue: ecs ? Number(ecs.getSetting(EcsSettings.UNITS_DISTANCE)) : 0
    property real arrowRotation: 0
    property real voyageDistance: 0.0
    property real distanceToEnd: 0.0

    property string routeName: ""
    property int checkStatus: 0
    property string bearingToWpText: qsTr("N/D")
    property string distanceToWolText: qsTr("N/D")
    // Seconds to the wheel-over line; -1 when not known.
    property int timeToWol: -1
    property string legBearingText: qsTr("N/D")
    property string nextBearingText: qsTr("N/D")
    property string etaTimeText: qsTr("N/D")
    property string etaDateText: qsTr("N/D")
    property string nextLegDistanceText: qsTr("N/D")
    // Seconds to the end; -1 when not known.
    property int remainingTime: 0
    property bool legsKnown: false

    readonly property bool onLastLeg: nextPointIndex + 1 >= currentWayPointList.length
    readonly property string passedText: {
        // Never less than nothing, nor more than the whole voyage.
        var passed = Math.min(Math.max(voyageDistance - distanceToEnd, 0), voyageDistance)
        return (isNaN(passed) ? qsTr("N/D") : distanceText(passed)) + "/" + distanceText(voyageDistance)
    }

    function number(value) {
        return typeof value === "number" ? value : NaN
    }
    function degreesText(value) {
        value = number(value)
        return isNaN(value) ? qsTr("N/D") : Methods.bearingText(value, 1) + "°"
    }
    // Nautical miles, or kilometres and below one kilometre metres (1.852 km to the mile).
    function distanceText(miles) {
        miles = number(miles)
        if (isNaN(miles))
            return qsTr("N/D")
        if (unitDistanceValue === 0)
            return Number(miles).toFixed(1) + " " + qsTr("NM")
        var km = miles * 1.852
        if (km > 1)
            return Number(km).toFixed(1) + " " + qsTr("km")
        return Number(km * 1000).toFixed(0) + " " + qsTr("m")
    }
    function statusImage(status) {
        var files = ["Cross.png", "Check.png", "FlashOrange.png", "FlashYellow.png", "FlashRed.png"]
        var file = status >= 0 && status < files.length ? files[status] : "Cross.png"
        return "qrc:/common/images/Routes/" + styles.paletteString + "/" + file
    }

    function readRoute() {
        if (isVoyageActive && voyageModel) {
            currentWayPointList = voyageModel.getWpList()
            voyageDistance = voyageModel.voyageDistance()
            routeName = voyageModel.voyageName()
            checkStatus = voyageModel.voyageCheckStatus()
            if (nextPointIndex >= 0)
                waypointSelector.currentIndex = nextPointIndex
        } else {
            currentWayPointList = []
            voyageDistance = 0.0
            routeName = ""
            checkStatus = 0
        }
    }
    function readParameters() {
        if (!voyageModel)
            return
        var leg = voyageModel.wpIndex()
        // Between activation and the first voyage parameters the model names leg 0 without its
        // courses: they are taken again with the parameters that bring them.
        var legAgain = leg === wpIndex && leg !== -1 && !legsKnown
        wpIndex = leg
        if (legAgain)
            readLegs()
        nextPointIndex = voyageModel.nextWpIndex()
        bearingToWpText = degreesText(voyageModel.bearingToNextWp())
        distanceToWolText = distanceText(voyageModel.distanceToWOL())
        // The time to the wheel-over line itself, at the speed over ground (the engine's time to
        // the next waypoint lies beyond it).
        timeToWol = voyageModel.secsToWOL()
        etaTimeText = voyageModel.etaTime()
        etaDateText = voyageModel.etaDate()
        nextLegDistanceText = distanceText(voyageModel.nextLegDistance())
        remainingTime = voyageModel.secsToEnd()
        distanceToEnd = number(voyageModel.distanceToEnd())
    }
    function readLegs() {
        var current = number(voyageModel.currentLagDirection())
        var next = number(voyageModel.nextLagDirection())
        legsKnown = !isNaN(current) && !isNaN(next)
        legBearingText = degreesText(current)
        nextBearingText = degreesText(next)
        if (voyageModel.nextWpIndex() === 0 || isNaN(current) || isNaN(next)) {
            arrowRotation = 0
        } else {
            var turn = (next - current) % 360
            arrowRotation = turn < 0 ? turn + 360 : turn
        }
    }

    onIsVoyageActiveChanged: readRoute()
    onWpIndexChanged: if (wpIndex !== -1 && voyageModel) readLegs()
    onNextPointIndexChanged: if (nextPointIndex !== -1) waypointSelector.currentIndex = nextPointIndex
    Component.onCompleted: {
        readRoute()
        if (isVoyageActive)
            readParameters()
    }

    Connections {
        target: page.voyageModel
        ignoreUnknownSignals: true
        function onVoyageParametersChanged() { page.readParameters() }
        // The voyage took up the saved version of its route.
        function onModelReset() { page.readRoute() }
    }
    Connections {
        target: page.ecs
        ignoreUnknownSignals: true
        function onSettingChanged(key, value) {
            if (key === EcsSettings.UNITS_DISTANCE)
                page.unitDistanceValue = Number(value)
        }
    }

    Rectangle {
        anchors.fill: parent
        color: styles.voyageWidget.colorBackground
    }

    // The route and its check status.
    Rectangle {
        id: header
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 28 * sf
        color: styles.voyageWidget.colorNameBackground
        LabelSelka {
            objectName: "voyageRouteName"
            anchors { left: parent.left; leftMargin: 6 * sf; right: statusIcon.left; verticalCenter: parent.verticalCenter }
            elide: Text.ElideRight
            font.bold: true
            color: styles.voyageWidget.colorNameText
            textFormat: Text.PlainText
            text: OutsideText.shown(page.routeName)
        }
        Image {
            id: statusIcon
            objectName: "voyageCheckStatus"
            anchors { right: parent.right; rightMargin: 6 * sf; verticalCenter: parent.verticalCenter }
            width: 20 * sf
            height: 20 * sf
            fillMode: Image.PreserveAspectFit
            source: page.statusImage(page.checkStatus)
        }
    }

    // Texts fit the width of their part: the side column is narrow.
    component Title: LabelSelka {
        width: parent ? parent.width : 0
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 6
        elide: Text.ElideRight
        height: 16 * sf
        font.pixelSize: 10 * sf
        font.bold: false
        font.family: fontRegular.name
        color: styles.voyageWidget.colorTitleText
    }
    component Value: LabelSelka {
        width: parent ? parent.width : 0
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 6
        height: 20 * sf
        font.pixelSize: 14 * sf
        color: styles.voyageWidget.colorValueText
    }

    // The waypoint steered for, across the page: a name read whole in the narrow column.
    Rectangle {
        id: waypointRow
        anchors { left: parent.left; right: parent.right; top: header.bottom }
        height: waypointColumn.implicitHeight + 8 * sf
        color: styles.voyageWidget.colorLeftBackground
        Column {
            id: waypointColumn
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: 4 * sf; leftMargin: 6 * sf; rightMargin: 6 * sf }
            spacing: 2 * sf
            Title {
                text: qsTr("Waypoint")
                ToolTip.visible: hovered
                ToolTip.text: qsTr("Select destination waypoint")
            }
            ComboBoxSelka {
                id: waypointSelector
                objectName: "voyageWaypointSelector"
                autoWidth: false
                width: parent.width
                model: page.currentWayPointList
                onActivated: if (page.voyageModel) page.voyageModel.newWaypointSelected(index)
            }
        }
    }

    // The way to the waypoint and the next one. A column lower than the parts scrolls them under
    // a bar that shows before it is touched.
    Flickable {
        id: parts
        objectName: "voyageParts"
        anchors { left: parent.left; right: parent.right; top: waypointRow.bottom; bottom: bottomRow.top }
        readonly property bool scrolls: contentHeight > height + 0.5
        contentWidth: width
        contentHeight: Math.max(leftColumn.implicitHeight, rightColumn.implicitHeight) + 12 * sf
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: PageScrollBar {
            objectName: "voyagePartsScrollBar"
            scrolls: parts.scrolls
        }

        // The way to the waypoint steered for.
        Rectangle {
            id: leftPart
            width: parts.width * 0.4
            height: Math.max(parts.height, parts.contentHeight)
            color: styles.voyageWidget.colorLeftBackground
            Column {
                id: leftColumn
                anchors { left: parent.left; right: parent.right; top: parent.top; margins: 6 * sf }
                spacing: 2 * sf
                Title { text: qsTr("Bearing to WP") }
                Value { objectName: "voyageBearingToWp"; text: page.bearingToWpText }
                Title { text: qsTr("Dist to WOL") }
                Value { objectName: "voyageDistanceToWol"; text: page.distanceToWolText }
                Title { text: qsTr("Time to WOL") }
                RITimeLabel {
                    objectName: "voyageTimeToWol"
                    width: parent.width
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 6
                    height: 20 * sf
                    font.pixelSize: 14 * sf
                    color: styles.voyageWidget.colorValueText
                    visible: page.timeToWol >= 0
                    timeSeconds: Math.max(0, page.timeToWol)
                }
                Value { objectName: "voyageTimeToWolMissing"; visible: page.timeToWol < 0; text: qsTr("N/D") }
                Title { text: qsTr("Leg bearing") }
                Value { objectName: "voyageLegBearing"; text: page.legBearingText }
                // The route's end, not the waypoint steered for named above.
                Title { objectName: "voyageEtaTitle"; text: qsTr("ETA at end") }
                Value { objectName: "voyageEtaTime"; text: page.etaTimeText }
                Value {
                    objectName: "voyageEtaZone"
                    visible: text !== ""
                    height: 14 * sf
                    font.pixelSize: 10 * sf
                    text: page.timeModel ? page.timeModel.getCurrentTimeZoneDescription() : ""
                }
                Value { objectName: "voyageEtaDate"; font.pixelSize: 11 * sf; color: styles.voyageWidget.colorDateText; text: page.etaDateText }
            }
        }

        // The waypoint after the one steered for, or the end of the route; room beside it for the bar.
        Rectangle {
            x: leftPart.width
            width: parts.width - leftPart.width - 5 * sf
            height: leftPart.height
            color: styles.voyageWidget.colorRightBackground
            Rectangle { width: 1; height: parent.height; color: styles.voyageWidget.colorSeparator }
            // Within the part, on two lines where one is too long for it: on a narrow page one
            // line ran out of the panel and over the left part.
            LabelSelka {
                objectName: "voyageEndOfRoute"
                anchors.centerIn: parent
                width: parent.width - 12 * sf
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                visible: page.onLastLeg
                color: styles.voyageWidget.colorValueText
                text: qsTr("End of active route")
            }
            Column {
                id: rightColumn
                objectName: "voyageNextWaypoint"
                visible: !page.onLastLeg
                anchors { left: parent.left; right: parent.right; top: parent.top; margins: 6 * sf }
                spacing: 2 * sf
                Title { text: qsTr("Next waypoint") }
                Value {
                    objectName: "voyageNextWaypointName"
                    width: parent.width
                    elide: Text.ElideRight
                    text: page.onLastLeg ? "" : String(page.currentWayPointList[page.nextPointIndex + 1])
                    ToolTip.visible: hovered && text !== ""
                    ToolTip.text: text
                }
                // The next leg's course, named as the leg's course beside it, not a bearing to a point.
                Title { text: qsTr("Leg bearing") }
                Value { objectName: "voyageNextBearing"; text: page.nextBearingText }
                Title { text: qsTr("Dist.") }
                Value { objectName: "voyageNextLegDistance"; text: page.nextLegDistanceText }
                Item {
                    width: parent.width
                    height: 60 * sf
                    Image {
                        anchors.centerIn: parent
                        width: 48 * sf
                        height: 48 * sf
                        source: "qrc:/common/icons/Route/Arrow_base.png"
                    }
                    Image {
                        objectName: "voyageTurnArrow"
                        anchors.centerIn: parent
                        width: 48 * sf
                        height: 48 * sf
                        rotation: page.arrowRotation
                        source: "qrc:/common/icons/Route/Arrow.png"
                    }
                }
            }
        }
    }

    // Passed of the total, and the time remaining.
    Rectangle {
        id: bottomRow
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 40 * sf
        color: styles.voyageWidget.colorBackgroundInner
        readonly property real half: width / 2 - 9 * sf
        Rectangle { width: parent.width; height: 1; color: styles.voyageWidget.colorSeparator }
        Column {
            width: bottomRow.half
            anchors { left: parent.left; leftMargin: 6 * sf; verticalCenter: parent.verticalCenter }
            Title { text: qsTr("Passed") }
            Value { objectName: "voyagePassed"; text: page.passedText }
        }
        Column {
            width: bottomRow.half
            anchors { left: parent.horizontalCenter; leftMargin: 6 * sf; verticalCenter: parent.verticalCenter }
            Title { text: qsTr("Rem. time") }
            RITimeLabel {
                objectName: "voyageRemainingTime"
                width: parent.width
                height: 20 * sf
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 6
                font.pixelSize: 14 * sf
                color: styles.voyageWidget.colorValueText
                visible: page.remainingTime >= 0
                timeSeconds: Math.max(0, page.remainingTime)
            }
            Value { objectName: "voyageRemainingTimeMissing"; visible: page.remainingTime < 0; text: qsTr("N/D") }
        }
    }
}
