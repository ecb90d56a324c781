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

// Degrees and minutes of a coordinate: minutes from the fraction taken to 5 decimals. Minutes that
// would be written as 60.000 carry into the degrees, so "59°60.000'" never appears.
function degreesAndMinutes(value) {
    var degrees = value >= 0 ? Math.floor(value) : Math.ceil(value)
    var minutes = parseFloat((value - degrees).toFixed(5)) * 60
    if (parseFloat(Math.abs(minutes).toFixed(3)) >= 60) {
        degrees += value >= 0 ? 1 : -1
        minutes = 0
    }
    return { degrees: Math.abs(degrees), minutes: Math.abs(minutes) }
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
    return text + (v >= 0 ? positiveSuffix : negativeSuffix)
}

function latString(newLat) {
    return coordinateString(newLat, 2, qsTr("'N"), qsTr("'S"))
}

function lonString(newLon) {
    return coordinateString(newLon, 3, qsTr("'E"), qsTr("'W"))
}

// Three integer digits, one decimal and the degree sign; no wrap at 360. The padding follows the
// rounded value, so 9.96 becomes "010.0°".
function toCourseFormat(data) {
    var text = num(data).toFixed(1)
    var whole = Math.abs(parseFloat(text))
    var prefix = whole < 10 ? "00" : (whole < 100 ? "0" : "")
    return prefix + text + "°"
}
