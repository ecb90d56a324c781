import QtQuick 2.15

// The radar settings area: shows the page the radar settings model names (the radar list, a
// radar's settings page or the recordings). Leaving the area returns it to the radar list.
Item {
    id: area
    objectName: "radarSettingsArea"

    readonly property var radars: typeof RadarSensorSettingsModel !== "undefined" ? RadarSensorSettingsModel : null

    function load() {
        page.source = radars ? radars.radarSource : ""
    }

    Component.onCompleted: {
        if (radars)
            radars.cancelEditing()
        load()
    }
    onVisibleChanged: {
        if (visible || !radars)
            return
        radars.cancelEditing()
        load()
    }

    Connections {
        target: area.radars
        function onRadarSourceChanged() { area.load() }
    }

    Loader {
        id: page
        objectName: "radarPageLoader"
        anchors.fill: parent
    }
}
