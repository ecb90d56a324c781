import QtQuick 2.15

// Compact date range: start, an arrow and stop; a click asks the owner to open the picker.
Item {
    id: root
    property string startDate: "18.10.2022"
    property string stopDate: "30.10.2022"
    property string startTime: "00:00"
    property string stopTime: "23:59"
    property bool isTime: false
    // On a dark bar by default; a label on a panel's own background takes the panel's text colour.
    property color textColor: styles.bottomWidget.colorTitleText
    property real startSecondsSinceEpoch: 0
    property real stopSecondsSinceEpoch: 0
    readonly property string paletteFolder: styles.palette === 1 ? "Dusk" : (styles.palette === 2 ? "Night" : "Day")
    signal clicked()

    function setStartDateTime(date) {
        startDate = Qt.formatDate(date, CommonModel.getDateFormat())
        startTime = Qt.formatTime(date, "HH:mm")
        startSecondsSinceEpoch = Math.floor(date.getTime() / 1000)
    }
    function setStopDateTime(date) {
        stopDate = Qt.formatDate(date, CommonModel.getDateFormat())
        stopTime = Qt.formatTime(date, "HH:mm")
        stopSecondsSinceEpoch = Math.floor(date.getTime() / 1000)
    }
    function setRangeFromSeconds(startSeconds, stopSeconds) {
        setStartDateTime(new Date(startSeconds * 1000))
        setStopDateTime(new Date(stopSeconds * 1000))
    }
    // The dates of a range given in seconds, written again in a newly chosen date pattern; the times
    // stay as the owner set them.
    function rewriteDates() {
        if (startSecondsSinceEpoch > 0)
            startDate = Qt.formatDate(new Date(startSecondsSinceEpoch * 1000), CommonModel.getDateFormat())
        if (stopSecondsSinceEpoch > 0)
            stopDate = Qt.formatDate(new Date(stopSecondsSinceEpoch * 1000), CommonModel.getDateFormat())
    }

    Connections {
        target: typeof CommonModel !== "undefined" ? CommonModel : null
        ignoreUnknownSignals: true
        function onDateFormatChanged() { root.rewriteDates() }
    }

    implicitWidth: 190 * sf
    implicitHeight: row.height

    Row {
        id: row
        anchors.centerIn: parent
        Text {
            text: root.startDate + (root.isTime ? "\n" + root.startTime : "")
            horizontalAlignment: Text.AlignHCenter
            font.family: fontBold.name
            font.bold: true
            font.pixelSize: 12 * sf
            color: root.textColor
        }
        ImageColored {
            width: 30 * sf
            height: 20 * sf
            source: "qrc:/common/images/RangePicker/" + root.paletteFolder + "/fullArrowRight.png"
            color: root.textColor
        }
        Text {
            text: root.stopDate + (root.isTime ? "\n" + root.stopTime : "")
            horizontalAlignment: Text.AlignHCenter
            font.family: fontBold.name
            font.bold: true
            font.pixelSize: 12 * sf
            color: root.textColor
        }
    }
    MouseArea {
        anchors.fill: parent
        onClicked: root.clicked()
    }
}
