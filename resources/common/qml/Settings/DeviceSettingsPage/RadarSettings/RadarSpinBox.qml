import QtQuick 2.15
import "qrc:/common/qml/Components"

// A number of one radar key on a radar settings page (`page`): shown with `decimals` decimals
// between `from` and `to`, stepped by `step` and by `controlStep` with Ctrl or the right button.
// Every value the operator commits is written to the radar; values the radar announces are shown
// without being written back. An absent value shows an empty box.
SpinBoxSelka {
    id: box
    property Item page: null
    property int key: -1
    // A key whose value presents the number as [step, decimals, from, to]; the step with Ctrl is
    // then ten steps. None when -1.
    property int presentationKey: -1
    // The stored value in the shown unit, and back.
    property var toShown: function(stored) { return stored }
    property var toStored: function(shown) { return shown }
    // The value last stored, so that a new unit or presentation shows it again.
    property var stored: undefined
    property bool showing: false

    function show(v) {
        stored = v
        var shown = v === undefined || v === null || v === "" ? NaN : Number(toShown(Number(v)))
        showing = true
        if (isFinite(shown)) {
            value = limited(roundToDecimals(shown))
            displayValue = formatted(value)
        } else {
            displayValue = ""
        }
        showing = false
    }
    function present(presentation) {
        if (!presentation || presentation.length < 4)
            return
        step = Number(presentation[0])
        controlStep = 10 * step
        decimals = Number(presentation[1])
        from = Number(presentation[2])
        to = Number(presentation[3])
        show(stored)
    }
    function load() {
        if (!page)
            return
        if (presentationKey >= 0)
            present(page.value(presentationKey))
        show(page.value(key))
    }

    onValueChanged: {
        if (showing || !page)
            return
        stored = toStored(value)
        page.write(key, stored)
    }
    Component.onCompleted: load()

    Connections {
        target: box.page
        function onReload() { box.load() }
        function onReceived(key, value) {
            if (key === box.key)
                box.show(value)
            else if (key === box.presentationKey)
                box.present(value)
        }
    }
}
