import QtQuick 2.15

// Clock dial with a third face for the seconds: hours, then minutes, then seconds.
Clockface {
    hasSeconds: true

    function setTime(hour, mins, secs) {
        place(hour, mins, secs)
    }
}
