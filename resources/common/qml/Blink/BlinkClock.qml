pragma Singleton
import QtQuick 2.15

// The one clock every blinking item follows (on and off twice a second), so that all of them
// change in the same frame: the window is drawn again twice a second however many items blink.
QtObject {
    id: clock

    property bool on: false
    property Timer timer: Timer {
        interval: 500
        repeat: true
        running: true
        onTriggered: clock.on = !clock.on
    }
}
