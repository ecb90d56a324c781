import QtQuick 2.15
import WindPaintedItem 1.0
import WindQmlModel 1.0
import "../Components"

// The wind rose page: the rose with the wind arrow, the wind speed, direction and Beaufort number,
// and the choice of the wind reference (true, apparent, calculated).
Rectangle {
    id: root
    readonly property var wind: typeof windModel !== "undefined" ? windModel : null
    readonly property bool available: wind ? wind.windAvailable : false
    property real angle: 361
    property real speed: 9999
    property int beaufort: -1
    property bool typesBuilt: false

    color: styles.windWidget.colorBackground

    // The arrow image of a speed class, by the speed in knots.
    function arrowFor(knots) {
        var bounds = [0.5, 2, 4, 7, 9, 12, 14, 17, 19, 22, 24, 27, 29, 32]
        if (isNaN(knots))
            return "qrc:/common/icons/Weather/arrow0.png"
        for (var i = 0; i < bounds.length; ++i) {
            if (knots < bounds[i])
                return "qrc:/common/icons/Weather/arrow" + i + ".png"
        }
        return "qrc:/common/icons/Weather/arrow14.png"
    }
    function readWind() {
        var info = wind ? wind.windInfo() : []
        if (!info || info.length !== 5) {
            angle = 361
            speed = 9999
            beaufort = -1
            return
        }
        speed = Number(info[0])
        angle = Number(info[1])
        beaufort = Number(info[3])
        var type = Number(info[4])
        if (references.currentIndex < 0 || references.model[references.currentIndex].value !== type) {
            for (var i = 0; i < references.model.length; ++i) {
                if (references.model[i].value === type)
                    references.currentIndex = i
            }
        }
        rose.windAngle = Number(info[2])
        rose.windSpeed = speed
        rose.updateData()
    }
    function buildReferences() {
        var entries = []
        var names = [[WindQmlModel.WIND_TRUE, qsTr("True")], [WindQmlModel.WIND_MAGNETIC, qsTr("True")],
                     [WindQmlModel.WIND_RELATIVE, qsTr("Apparent")], [WindQmlModel.WIND_THEORETICAL, qsTr("Calculated")]]
        for (var i = 0; i < names.length; ++i) {
            if (wind && wind.isWindTypeAvailable(names[i][0]))
                entries.push({value: names[i][0], text: names[i][1]})
        }
        if (entries.length === 0)
            entries.push({value: 0, text: qsTr("N/D")})
        typesBuilt = true
        references.model = entries
    }

    Component.onCompleted: {
        buildReferences()
        readWind()
    }
    onAvailableChanged: if (available) buildReferences()
    Connections {
        target: root.wind
        ignoreUnknownSignals: true
        function onWindInfoChanged() { root.readWind() }
        function onAvailableWindTypesChanged() { root.buildReferences() }
    }

    WindPaintedItem {
        id: rose
        objectName: "windRose"
        anchors.centerIn: parent
        width: root.width - 10
        height: width
        nordAngle: root.wind ? root.wind.nordAngle : 361
        windAvailable: root.available
        circleInnerColor: styles.windWidget.colorVessel
        vesselBackgroundColor: styles.windWidget.colorVessel
        circleBorderColor: Qt.darker(styles.windWidget.colorVessel)
        vesselBorderColor: Qt.darker(styles.windWidget.colorVessel)
        onWindSpeedChanged: arrowImage.source = root.arrowFor(windSpeed)
    }

    Item {
        id: arrow
        objectName: "windArrow"
        width: 20
        height: rose.height
        anchors.centerIn: rose
        rotation: rose.windAngle
        visible: root.angle !== 361 && root.speed !== 9999 && root.available
        ImageColored {
            id: arrowImage
            objectName: "windArrowImage"
            anchors.horizontalCenter: parent.horizontalCenter
            height: rose.height * 0.28
            width: height / 3
            source: "qrc:/common/icons/Weather/arrow0.png"
            color: styles.windWidget.colorVessel
        }
    }

    ComboBoxSelka {
        id: references
        objectName: "windReference"
        anchors { left: parent.left; top: parent.top; margins: 4 * sf }
        autoWidth: false
        width: (root.typesBuilt ? 130 : 200) * sf
        visible: root.available
        textRole: "text"
        model: []
        onCurrentIndexChanged: {
            if (root.wind && currentIndex >= 0 && currentIndex < model.length)
                root.wind.displayWindTypeChanged(model[currentIndex].value)
        }
    }

    // In the narrow side column the texts of a corner do not fit beside each other: the Beaufort
    // number goes under the reference box and the speed over the direction.
    readonly property bool topStacked: references.width + beaufortText.implicitWidth + 12 * sf > width
    readonly property bool bottomStacked: speedText.implicitWidth + directionText.implicitWidth + 12 * sf > width
    Text {
        id: beaufortText
        objectName: "windBeaufort"
        anchors { right: parent.right; top: root.topStacked ? references.bottom : parent.top; margins: 4 * sf }
        visible: root.available
        text: root.beaufort === -1 ? qsTr("N/D") : qsTr("Beaufort") + ":" + root.beaufort
        font.pixelSize: 18 * sf
        font.bold: true
        color: styles.windWidget.colorLabelText
    }
    Text {
        id: speedText
        objectName: "windSpeed"
        anchors { left: parent.left; bottom: root.bottomStacked ? directionText.top : parent.bottom; margins: 4 * sf }
        visible: root.available
        text: root.speed === 9999 ? qsTr("N/D")
                                  : Number(helpMethods.checkWindSpeedRead(root.speed)).toFixed(1) + " " + helpMethods.unitWindSpeedLabel()
        font.pixelSize: 24 * sf
        font.bold: true
        color: styles.windWidget.colorLabelText
    }
    Text {
        id: directionText
        objectName: "windDirection"
        anchors { right: parent.right; bottom: parent.bottom; margins: 4 * sf }
        visible: root.available
        text: helpMethods.isCourseValid(root.angle) ? root.angle.toFixed(1) + helpMethods.unitVesselCourse() : qsTr("N/D")
        font.pixelSize: 24 * sf
        font.bold: true
        color: styles.windWidget.colorLabelText
    }
}
