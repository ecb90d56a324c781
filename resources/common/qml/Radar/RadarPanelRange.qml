import QtQuick 2.15
import vlm.settings 1.3

// The radar image range of an operating panel's radar: its arrows send the radar the range
// commands, and the range and the arrows follow the radar.
RadarDistanceScale {
    id: range
    property Item panel: null

    function load() {
        if (!panel)
            return
        value = panel.number(RadarSettings.RangeNm)
        upEnablded = panel.flag(RadarSettings.RangeUpEnabled)
        downEnablded = panel.flag(RadarSettings.RangeDownEnabled)
    }
    Component.onCompleted: load()
    onUpClicked: if (panel) panel.write(RadarSettings.RangeUp, null)
    onDownClicked: if (panel) panel.write(RadarSettings.RangeDown, null)

    Connections {
        target: range.panel
        function onReload() { range.load() }
        function onReceived(key, value) {
            switch (key) {
            case RadarSettings.RangeNm: range.value = Number(value) || 0; break
            case RadarSettings.RangeUpEnabled: range.upEnablded = range.panel.truth(value); break
            case RadarSettings.RangeDownEnabled: range.downEnablded = range.panel.truth(value); break
            }
        }
    }
}
