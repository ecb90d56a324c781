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

    function load() { if (panel) value = panel.number(key) }
    Component.onCompleted: load()
    Connections {
        target: slider.panel
        function onReload() { slider.load() }
        function onReceived(key, value) {
            if (key === slider.key && slider.followsRadar) {
                var v = Number(value)
                slider.value = isFinite(v) ? v : 0
            }
        }
    }
}
