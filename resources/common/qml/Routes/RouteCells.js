.pragma library
.import "qrc:/common/js/Methods.js" as Methods

// Shared by the cells of the route planning tables.

// Small distances (turn radius, cross-track limits) are kept in nautical miles and shown in cables
// with two decimals, or in whole metres.
function shownSmallDistance(miles, inCables) {
    var cables = Number(miles) * 10
    if (!isFinite(cables))
        cables = 0
    return inCables ? cables.toFixed(2) : String(Math.round(Methods.convertKabToMeters(cables)))
}

// A small distance typed in cables or metres, in nautical miles.
function storedSmallDistance(value, inCables) {
    return inCables ? value / 10 : Methods.convertMetersToKab(value) / 10
}

// Scrolls the table that holds a cell so that the cell's row is in view (mode as ListView's).
function scrollTableTo(cell, row, mode) {
    for (var item = cell; item; item = item.parent) {
        if (typeof item.positionViewAtRow === "function") {
            item.positionViewAtRow(row, mode)
            return
        }
    }
}

// Stay times: seconds shown and typed as "dd hh mm".
function two(number) {
    return (number < 10 ? "0" : "") + number
}
function stayTimeText(seconds) {
    var total = Math.max(0, Math.floor(Number(seconds) || 0))
    var days = Math.min(99, Math.floor(total / 86400))
    var hours = Math.floor(total % 86400 / 3600)
    var minutes = Math.floor(total % 3600 / 60)
    return two(days) + " " + two(hours) + " " + two(minutes)
}
// The seconds of a "dd hh mm" text; -1 when hours or minutes are out of range.
function stayTimeSeconds(text) {
    var match = /^(\d\d) (\d\d) (\d\d)$/.exec(String(text))
    if (!match)
        return -1
    var days = parseInt(match[1], 10)
    var hours = parseInt(match[2], 10)
    var minutes = parseInt(match[3], 10)
    if (hours > 23 || minutes > 59)
        return -1
    return days * 86400 + hours * 3600 + minutes * 60
}
