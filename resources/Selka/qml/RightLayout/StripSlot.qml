import QtQuick 2.15

// The place of a strip in the right-hand column. The strip is shown here ("RightState") or moved
// into the window's top strip ("TopState"); the place is 0 high while its strip is away or hidden.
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
            ParentChange { target: slot.strip; parent: slot }
        },
        State {
            name: "TopState"
            ParentChange { target: slot.strip; parent: slot.topLayout }
        }
    ]
}
