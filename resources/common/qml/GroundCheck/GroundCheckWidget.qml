import QtQuick 2.15
import GroundCheckWidgetPainter 1.0
import "qrc:/common/js/Methods.js" as Methods

// The grounding-check strip: a compass scale centred on the course of the last check, the
// directions in which it found hazards as bars, the course to steer of the active voyage and the
// arrows of a coming turn. A click moves the strip (the main window decides where).
Rectangle {
    id: strip
    signal clicked()

    readonly property var groundCheck: typeof GroundCheckModel !== "undefined" ? GroundCheckModel : null
    readonly property double scanZoneAngle: groundCheck ? groundCheck.scanZoneAngle : 0
    readonly property double widgetScanAngle: groundCheck ? groundCheck.widgetScanAngle : 180
    readonly property double currentCourse: groundCheck ? groundCheck.currentCourse : NaN
    readonly property double cts: groundCheck ? groundCheck.cts : NaN
    readonly property double ctsRelativeHdg: groundCheck ? groundCheck.ctsRelativeHdg : 0
    readonly property bool isVoyaging: groundCheck ? groundCheck.isVoyaging : false
    readonly property bool isTurning: groundCheck ? groundCheck.isTurning : false
    readonly property string imageFolder: "qrc:/common/images/GroundCheck/" + styles.paletteString + "/"
    readonly property real markerSize: Math.round(0.35 * height)
    // The marker's place for the course to steer, before it is held inside the strip.
    readonly property real ctsX: width / 2 + ctsRelativeHdg * width / widgetScanAngle
    readonly property bool ctsOutside: ctsX < 0 || ctsX > width - markerSize
    property int labelStep: 20

    color: styles.groundCheckWidget.colorBackground
    clip: true

    function hideArrows() {
        rightArrows.visible = false
        rightArrows.stop()
        leftArrows.visible = false
        leftArrows.stop()
    }

    onWidgetScanAngleChanged: {
        var relative = Math.abs(ctsRelativeHdg)
        if (relative > 120 && relative <= 180)
            labelStep = 40
        else if (relative >= 0 && relative < 120)
            labelStep = 20
    }
    onIsTurningChanged: {
        if (!isTurning) {
            hideArrows()
            return
        }
        var row = ctsRelativeHdg > 0 ? rightArrows : leftArrows
        row.visible = true
        row.start()
    }
    onCtsChanged: if (!isTurning) hideArrows()
    onIsVoyagingChanged: if (!isVoyaging) hideArrows()

    Connections {
        target: strip.groundCheck
        ignoreUnknownSignals: true
        function onNewHazards() { painter.update() }
        function onPrepareToTurn() {
            if (strip.ctsRelativeHdg > 0)
                rightArrows.visible = true
            else
                leftArrows.visible = true
        }
    }

    MouseArea {
        anchors.fill: parent
        onClicked: strip.clicked()
    }

    CanvasCompas {
        id: compas
        objectName: "groundCheckCompas"
        anchors.top: parent.top
        width: parent.width
        height: parent.height - strip.markerSize
        visible: !isNaN(strip.currentCourse)
        visibleAngle: strip.widgetScanAngle
        currentAngle: strip.currentCourse
        labelStep: strip.labelStep
        textColor: styles.groundCheckWidget.colorText
        lineColor: styles.groundCheckWidget.colorLines
    }

    GroundCheckWidgetPainter {
        id: painter
        objectName: "groundCheckPainter"
        anchors.fill: parent
        warningColor: styles.groundCheckWidget.colorWarning
        alarmColor: styles.groundCheckWidget.colorAlarm
        pointHazardWidth: 4 * sf
    }

    // The angles outside the scan sector.
    Repeater {
        model: 2
        Rectangle {
            objectName: index === 0 ? "groundCheckFreeLeft" : "groundCheckFreeRight"
            x: index === 0 ? 0 : strip.width - width
            height: strip.height
            width: Math.max(0, (strip.widgetScanAngle - strip.scanZoneAngle) / 2 * strip.width / strip.widgetScanAngle)
            color: styles.groundCheckWidget.colorZoneGcFree
            opacity: 0.5
        }
    }

    Rectangle {
        anchors.top: parent.top
        anchors.horizontalCenter: parent.horizontalCenter
        width: headingText.implicitWidth + 12 * sf
        height: headingText.implicitHeight + 2 * sf
        color: styles.groundCheckWidget.colorBackground
        border.color: styles.groundCheckWidget.colorLines
        Text {
            id: headingText
            objectName: "groundCheckHeading"
            anchors.centerIn: parent
            text: isNaN(strip.currentCourse) ? qsTr("n/d") : Methods.bearingText(strip.currentCourse, 1) + "°"
            color: styles.groundCheckWidget.colorText
            font.pixelSize: 0.35 * strip.height
        }
    }

    Image {
        id: ctsMarker
        objectName: "groundCheckCtsMarker"
        width: strip.markerSize
        height: strip.markerSize
        anchors.bottom: parent.bottom
        sourceSize.width: width
        sourceSize.height: height
        source: strip.imageFolder + "CTS.png"
        visible: strip.isVoyaging && !isNaN(strip.cts)
        rotation: strip.ctsRelativeHdg > 0 ? 180 : 0
        x: strip.ctsX > strip.width - width ? strip.width - width : (strip.ctsX < 0 ? 0 : strip.ctsX)
        SequentialAnimation on opacity {
            running: ctsMarker.visible && strip.ctsOutside
            loops: Animation.Infinite
            onRunningChanged: if (!running) ctsMarker.opacity = 1
            NumberAnimation { from: 0; to: 1; duration: 1000 }
        }
    }
    Text {
        objectName: "groundCheckCtsText"
        visible: ctsMarker.visible
        anchors.verticalCenter: ctsMarker.verticalCenter
        x: strip.ctsRelativeHdg > 0 ? ctsMarker.x - width - 2 * sf : ctsMarker.x + ctsMarker.width + 2 * sf
        text: isNaN(strip.cts) ? "" : Methods.bearingText(strip.cts, 1) + "°"
        color: styles.groundCheckWidget.colorText
        font.pixelSize: Math.max(1, 0.35 * strip.height)
    }

    TurningArrows {
        id: rightArrows
        objectName: "groundCheckRightArrows"
        height: strip.markerSize
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        visible: false
    }
    TurningArrows {
        id: leftArrows
        objectName: "groundCheckLeftArrows"
        height: strip.markerSize
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        rotation: 180
        visible: false
    }
}
