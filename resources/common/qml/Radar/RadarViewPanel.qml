import QtQuick 2.15
import vlm.settings 1.3

// Base of the operating panels of one radar (`radar_index`) of the interface types in `handlers`
// (any type when empty). Its key controls read their values on `reload` and follow `received`,
// which carries the radar's settings (and its reports while `followsInfo`), so that the panels of
// the other types, which exist for each radar too, stay quiet.
Item {
    id: panel
    property int radar_index: -1
    property var handlers: []
    property bool followsInfo: true
    readonly property var radar: typeof RadarSensorSettingsModel !== "undefined" ? RadarSensorSettingsModel : null
    readonly property bool radarModeOn: typeof RadarModeMng !== "undefined" && RadarModeMng ? !!RadarModeMng.isRadarModeOn : false
    readonly property real sliderWidth: 40 + 100 * sf
    signal received(int key, var value)
    signal reload()

    function value(key) { return radar ? radar.getSetting(radar_index, key) : undefined }
    function number(key) { var v = Number(value(key)); return isFinite(v) ? v : 0 }
    function truth(v) { return v === true || v === "true" || (typeof v === "number" && v !== 0) }
    function flag(key) { return truth(value(key)) }
    // The texts of a list value (a single text makes a list of one).
    function list(v) {
        if (v === undefined || v === null || v === "")
            return []
        if (typeof v === "string" || v.length === undefined)
            return [String(v)]
        var texts = []
        for (var i = 0; i < v.length; ++i)
            texts.push(String(v[i]))
        return texts
    }
    function config(key) { return list(radar ? radar.getConfigs(key) : undefined) }
    function write(key, v) { if (radar) radar.setSetting(radar_index, key, v) }
    function isCurrent() { return radar ? radar.currentRadarIndex === radar_index : false }
    function serves() {
        if (!handlers || handlers.length === 0)
            return true
        return handlers.indexOf(Math.round(number(RadarSettings.RadarHandlerType))) >= 0
    }
    function accepts(radarId) { return radarId === radar_index && serves() }

    onVisibleChanged: if (visible) reload()

    Connections {
        target: panel.radar
        ignoreUnknownSignals: true
        function onSettingSaved(radarId, key, value) { if (panel.accepts(radarId)) panel.received(key, value) }
        function onInfoChanged(radarId, key, value) {
            if (panel.followsInfo && panel.accepts(radarId))
                panel.received(key, value)
        }
    }
}
