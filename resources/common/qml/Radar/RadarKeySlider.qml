import QtQuick 2.15
import "qrc:/common/qml/Components"

// A slider of one radar key in an operating panel: written when released, following the radar.
SliderSelka {
    id: slider
    property Item panel: null
    property int key: -1
    // Whether the slider takes the values the radar announces after its creation.
    property bool followsRadar: true

    width: panel ? panel.sliderWidth : implicitWidth
    onValueModified: if (panel) panel.write(key, dec > 0 ? Number(value.toFixed(dec)) : Math.round(value))

    // A value the radar has not given (or one outside the slider) shows at the nearest end.
    function shown(v) { return Math.min(Math.max(isFinite(v) ? v : from, from), to) }
    function load() { if (panel) value = shown(panel.number(key)) }
    Component.onCompleted: load()
    Connections {
        target: slider.panel
        function onReload() { slider.load() }
        function onReceived(key, value) {
            if (key === slider.key && slider.followsRadar) {
                slider.value = slider.shown(Number(value))
            }
        }
    }
}
