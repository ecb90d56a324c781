import QtQuick 2.15

// The place of a strip in the right-hand column. The strip is shown here ("RightState") or moved
// into the window's top strip ("TopState"); the place is 0 high while its strip is away or hidden.
// A move puts the strip at the top left of its new place (a plain parent change would keep it where
// it was on the screen, over the chart).
Item {
    id: slot
    property Item strip: null
    property Item topLayout: null
    width: parent ? parent.width : 0
    height: strip && strip.parent === slot && strip.visible ? 35 * sf : 0
    state: "RightState"
    states: [
        State {
            name: "RightState"
            ParentChange { target: slot.strip; parent: slot; x: 0; y: 0 }
        },
        State {
            name: "TopState"
            ParentChange { target: slot.strip; parent: slot.topLayout; x: 0; y: 0 }
        }
    ]
}
