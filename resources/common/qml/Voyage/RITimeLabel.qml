import QtQuick 2.15
import "../Components"

// A duration in whole seconds, in its two largest units: "45 s", "1 m 1 s", "1 h 1 m", "1 d 1 h".
LabelSelka {
    property int timeSeconds: 0

    function durationText(t) {
        if (t <= 60)
            return t + " " + qsTr("s")
        var seconds = t % 60
        var minutes = Math.floor(t / 60)
        if (minutes <= 60)
            return minutes + " " + qsTr("m") + " " + seconds + " " + qsTr("s")
        var hours = Math.floor(minutes / 60)
        minutes = minutes % 60
        if (hours <= 24)
            return hours + " " + qsTr("h") + " " + minutes + " " + qsTr("m")
        return Math.floor(hours / 24) + " " + qsTr("d") + " " + (hours % 24) + " " + qsTr("h")
    }

    text: durationText(timeSeconds)
}
