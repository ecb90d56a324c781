// Unit conversions and the latitude, longitude and course texts shared by the views.
// Every function first reads its argument as a number, so numeric text such as "12.5" is accepted.
// Distances in "miles" are nautical miles.
.pragma library

function num(value) {
    return parseFloat(value)
}

function convertMeterToFoot(meters) { return num(meters) * 3.2808 }
function convertFootToMeter(foots) { return num(foots) * 0.3048 }
// A nautical mile is 1852 m exactly, so a knot is 1.852 km/h and 1852/3600 m/s.
function convertKnToKmH(knots) { return num(knots) * 1.852 }
function convertKmHToKn(kmh) { return num(kmh) / 1.852 }
function convertKnToMetersSec(knots) { return num(knots) * 1852 / 3600 }
function convertMetersSecToKn(metersSec) { return num(metersSec) * 3600 / 1852 }
function convertNMToKm(miles) { return num(miles) * 1.852 }
function convertKmToNM(kilometers) { return num(kilometers) / 1.852 }
function convertKabToMeters(kab) { return num(kab) / 0.00539956803 }
function convertMetersToKab(meters) { return num(meters) * 0.00539956803 }
function convertMilesToMeters(miles) { return num(miles) * 1852 }
function convertMetersToMiles(meters) { return num(meters) / 1852 }
function convertMilesToKab(miles) { return num(miles) * 10 }
function convertKabToMiles(kab) { return num(kab) / 10 }

// Degrees and minutes of a coordinate's magnitude, rounded once to the thousandth of a minute
// shown; minutes that round to 60 carry into the degrees, so "59°60.000'" never appears.
function degreesAndMinutes(value) {
    var thousandths = Math.round(Math.abs(value) * 60000)
    return { degrees: Math.floor(thousandths / 60000), minutes: (thousandths % 60000) / 1000 }
}

function coordinateString(value, degreeDigits, positiveSuffix, negativeSuffix) {
    var v = num(value)
    var dm = degreesAndMinutes(v)
    var text = ""
    if (degreeDigits === 3 && dm.degrees < 100)
        text += "0"
    if (dm.degrees < 10)
        text += "0"
    text += dm.degrees + "°"
    if (dm.minutes < 10)
        text += "0"
    text += dm.minutes.toFixed(3)
    // A value that rounds to zero has no hemisphere.
    var zero = dm.degrees === 0 && dm.minutes === 0
    return text + (v >= 0 || zero ? positiveSuffix : negativeSuffix)
}

function latString(newLat) {
    return coordinateString(newLat, 2, qsTr("'N"), qsTr("'S"))
}

function lonString(newLon) {
    return coordinateString(newLon, 3, qsTr("'E"), qsTr("'W"))
}

// A bearing or course taken into 0-360 and written with `decimals` decimals ("-6.3" gives "353.7"):
// rounded, then wrapped, so that a value just below 360 that rounds up reads 0 ("359.96" gives
// "0.0"), as a course of 360 does.
function bearingText(data, decimals) {
    var degrees = num(data) % 360
    if (degrees < 0)
        degrees += 360
    var scale = Math.pow(10, decimals)
    var rounded = Math.round(degrees * scale) / scale
    if (rounded >= 360)
        rounded -= 360
    // (Adding 0 makes a negative zero a plain one.)
    return (rounded + 0).toFixed(decimals)
}

// A bearing or course with three integer digits, one decimal and the degree sign. The padding
// follows the rounded value, so 9.96 becomes "010.0°".
function toCourseFormat(data) {
    var text = bearingText(data, 1)
    var whole = parseFloat(text)
    var prefix = whole < 10 ? "00" : (whole < 100 ? "0" : "")
    return prefix + text + "°"
}

// A date text written in the operator's date pattern (CommonModel.getDateFormat()) as that day's
// local midnight; null for a text that does not read in the pattern.
function dateOfText(text, pattern) {
    var day = Date.fromLocaleString(Qt.locale(), String(text), pattern)
    return isNaN(day.getTime()) ? null : day
}

// A date text written in one pattern rewritten in another; empty when it does not read.
function convertedDate(text, fromPattern, toPattern) {
    var day = dateOfText(text, fromPattern)
    return day ? Qt.formatDate(day, toPattern) : ""
}

// A periodic date of a chart object as the operator reads it: a full date "CCYYMMDD" in his date
// pattern, the same day every year "--MMDD" in that pattern without its year; anything else (the
// same month every year "--MM") as it stands.
function periodicDateText(text, pattern) {
    text = String(text)
    if (/^[0-9]{8}$/.test(text))
        return convertedDate(text, "yyyyMMdd", pattern) || text
    if (/^--[0-9]{4}$/.test(text)) {
        var withoutYear = pattern.replace(/[^dMy]+y+$/, "").replace(/^y+[^dMy]+/, "")
        // A leap year reads 29 February too.
        return convertedDate("2000" + text.substring(2), "yyyyMMdd", withoutYear) || text
    }
    return text
}
