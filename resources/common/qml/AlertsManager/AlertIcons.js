// The icon files of the alerts and the elapsed-time text of the alert views.
// An icon code is the priority digit (0 caution, 1 warning, 2 alarm, 3 emergency alarm), the state
// digit (0 normal, 1 responsibility transferred, 2 acknowledged, 3 rectified, 4 silenced,
// 5 unacknowledged) and, in the alert table, the acknowledged digit (1 acknowledged).
.pragma library

var folderRoot = "qrc:/common/images/AlertsList/"
var stateWords = ["", "transf", "ackn", "rectif", "sil", "unackn"]
var families = ["caution", "warning", "alarm", "emergency"]

// The palette's folder; any palette but dusk and night gives the day pictures.
function folder(palette) {
    return folderRoot + (palette === 1 ? "dusk/" : (palette === 2 ? "night/" : "day/"))
}

// The digit at index, or fallback when the code is shorter; -1 for a character that is no digit.
function digit(code, index, fallback) {
    if (code.length <= index)
        return fallback
    var value = code.charCodeAt(index) - 48
    return value >= 0 && value <= 9 ? value : -1
}

// The file of an alert in the alert table (and the logbook's alert table), or "" for none.
// on: the blink phase; an unacknowledged warning or alarm shows its "on" picture while it is true,
// an acknowledged one always; an emergency alarm shows "off" while it is true.
function tableFile(code, on) {
    code = code === undefined || code === null ? "" : String(code)
    var priority = digit(code, 0, 0)
    var state = digit(code, 1, 0)
    var acknowledged = digit(code, 2, 0) === 1
    if (priority === 0)
        return state === 0 ? "caution_normal.png" : "caution.png"
    if (priority === 3)
        return on ? "emergency_off.png" : "emergency_on.png"
    if (priority !== 1 && priority !== 2)
        return ""
    if (state === 0)
        return families[priority] + "_normal.png"
    if (state < 1 || state > 5)
        return ""
    return families[priority] + "_" + stateWords[state] + "_" + (acknowledged || on ? "on.png" : "off.png")
}

// The file of the most dangerous alert on the strip, or "" for none (priority or state -1): every
// blinking picture shows "off" while the flag is true.
function stripFile(priority, state, flag) {
    if (priority < 0 || state < 0)
        return ""
    if (priority === 0)
        return "caution.png"
    if (priority === 3)
        return flag ? "emergency_off.png" : "emergency_on.png"
    if (priority !== 1 && priority !== 2)
        return ""
    if (state === 0)
        return families[priority] + "_normal.png"
    if (state > 5)
        return ""
    return families[priority] + "_" + stateWords[state] + "_" + (flag ? "off.png" : "on.png")
}

function twoDigits(value) {
    return value < 10 ? "0" + value : String(value)
}

// " + " and the time since the raise: seconds, minutes and hours as "07", "01:05", "01:00:00".
function elapsedText(raisedMs, nowMs) {
    var seconds = Math.max(0, Math.floor((nowMs - raisedMs) / 1000))
    var hours = 0
    var minutes = 0
    if (seconds >= 3600) {
        hours = Math.floor(seconds / 3600)
        seconds -= hours * 3600
    }
    if (seconds >= 60) {
        minutes = Math.floor(seconds / 60)
        seconds -= minutes * 60
    }
    var text = " + "
    if (hours !== 0)
        text += twoDigits(hours) + ":" + (minutes === 0 ? "00:" : "")
    if (minutes !== 0)
        text += twoDigits(minutes) + ":"
    return text + twoDigits(seconds)
}
