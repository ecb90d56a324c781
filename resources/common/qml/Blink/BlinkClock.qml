pragma Singleton
import QtQuick 2.15

// The one clock every blinking item follows (on and off twice a second), so that all of them
// change in the same frame: the window is drawn again twice a second however many items blink.
// Its phases change just past the whole and half seconds of the time of day, as the clock shown
// changes just past the whole second: one of the two frames a second is the clock's own.
QtObject {
    id: clock

    property bool on: false
    // How long after a whole or half second a phase changes.
    readonly property int pastThePhase: 5
    readonly property int phaseLength: 500

    // Milliseconds from `now` (milliseconds of the epoch) to the next change of phase. A timer
    // may fire a little early: a change less than half a phase away is the one it fired for, and
    // the next one after it is meant.
    function toNextPhase(now) {
        var wait = phaseLength - (now - pastThePhase) % phaseLength
        return wait < phaseLength / 2 ? wait + phaseLength : wait
    }

    property Timer timer: Timer {
        interval: clock.toNextPhase(Date.now())
        running: true
        onTriggered: {
            clock.on = !clock.on
            interval = clock.toNextPhase(Date.now())
            start()
        }
    }
}
