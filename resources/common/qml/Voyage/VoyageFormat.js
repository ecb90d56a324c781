.pragma library
// Texts shared by the voyage strip's table and popup.

// A stay of s seconds as days, hours and minutes of two digits each, the minutes followed by
// minuteUnit; "N/D" for no stay (-1 or no number).
function stayText(seconds, minuteUnit) {
    if (typeof seconds !== "number" || isNaN(seconds) || seconds === -1)
        return qsTr("N/D")
    function two(n) { return n < 10 ? "0" + n : String(n) }
    var days = Math.floor(seconds / 86400)
    var hours = Math.floor((seconds % 86400) / 3600)
    var minutes = Math.floor((seconds % 86400 % 3600) / 60)
    return two(days) + qsTr("d") + " " + two(hours) + qsTr("h") + " " + two(minutes) + minuteUnit
}
