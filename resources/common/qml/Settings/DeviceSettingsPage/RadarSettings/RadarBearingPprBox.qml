import QtQuick 2.15
import vlm.settings 1.3
import "qrc:/common/qml/Components"

// The bearing marks per antenna turn of a radar on a radar settings page (`page`): one of the
// radar module's whole numbers, chosen from the list or typed and confirmed with Enter. A choice
// writes its index and its number; a typed number that is not in the list is not taken.
ComboBoxSelka {
    id: box
    property Item page: null

    editable: true
    autoWidth: false
    width: 120 * sf
    textValidator: IntValidator { bottom: 0 }

    function choose(index) {
        if (!page || index < 0 || index >= count)
            return
        page.write(RadarSettings.Radar_BearingPPR_id, index)
        page.write(RadarSettings.Radar_BearingPPR, Number(textAt(index)))
    }
    function load() {
        if (!page)
            return
        model = page.config(RadarSettings.Radar_BearingPPR_list)
        currentIndex = Math.round(page.number(RadarSettings.Radar_BearingPPR_id))
        var shown = page.value(RadarSettings.Radar_BearingPPR)
        editText = shown === undefined || shown === null ? "" : String(shown)
    }

    onActivated: choose(index)
    onAccepted: {
        var index = find(editText.trim())
        if (index >= 0) {
            currentIndex = index
            choose(index)
        }
    }
    Component.onCompleted: load()
    Connections {
        target: box.page
        function onReload() { box.load() }
        function onReceived(key, value) {
            if (key === RadarSettings.Radar_BearingPPR_id)
                box.currentIndex = Math.round(Number(value)) || 0
            else if (key === RadarSettings.Radar_BearingPPR && !box.activeFocus)
                box.editText = String(value)
        }
    }
}
