.pragma library

// Names that the chart keeps for its own positions: "DR", "MAN" and every "M_..." name.
function isReserved(name) {
    return name === "DR" || name === "MAN" || name.indexOf("M_") === 0
}

// Sets a number box's value and the text it shows (the box shows only what is typed or set).
function setNumber(box, number) {
    var kept = Math.min(Math.max(Number(number), box.from), box.to)
    box.value = kept
    box.displayValue = kept.toFixed(box.decimals)
}

// The answer to a refused save: why, when the sensors model says.
function notSavedText(sensors) {
    var reason = sensors && typeof sensors.lastRefusal === "function" ? sensors.lastRefusal() : ""
    return reason !== "" ? qsTr("Settings not saved: %1").arg(reason) : qsTr("Settings not saved")
}
