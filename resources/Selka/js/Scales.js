.pragma library

// The chart scales offered by the scale combobox and used by the scale stepping. Entries 0 and 1
// are the "Best Scale" and "Fix Scale" actions, not scales.
var entries = [
    { text: "Best Scale", value: 0 },
    { text: "Fix Scale", value: 1 },
    { text: "1 : 500", value: 500 },
    { text: "1 : 1 000", value: 1000 },
    { text: "1 : 2 500", value: 2500 },
    { text: "1 : 4 000", value: 4000 },
    { text: "1 : 8 000", value: 8000 },
    { text: "1 : 12 000", value: 12000 },
    { text: "1 : 25 000", value: 25000 },
    { text: "1 : 45 000", value: 45000 },
    { text: "1 : 90 000", value: 90000 },
    { text: "1 : 180 000", value: 180000 },
    { text: "1 : 350 000", value: 350000 },
    { text: "1 : 700 000", value: 700000 },
    { text: "1 : 1 500 000", value: 1500000 },
    { text: "1 : 3 000 000", value: 3000000 },
    { text: "1 : 6 000 000", value: 6000000 },
    { text: "1 : 12 000 000", value: 12000000 },
    { text: "1 : 25 000 000", value: 25000000 },
    { text: "1 : 45 000 000", value: 45000000 },
    { text: "1 : 100 000 000", value: 100000000 }
]

var minimumScale = 500

// The next larger denominator than scale, or -1 at the end of the list.
function larger(scale) {
    for (var i = 0; i < entries.length; ++i) {
        var value = entries[i].value
        if (value >= minimumScale && value > scale)
            return value
    }
    return -1
}

// The next smaller denominator than scale, never below the smallest scale; -1 when there is none.
function smaller(scale) {
    for (var i = entries.length - 1; i >= 0; --i) {
        var value = entries[i].value
        if (value < scale)
            return Math.max(value, minimumScale)
    }
    return -1
}

// "1 : " and the integer part of the denominator, digits grouped by threes with one blank.
function scaleText(denominator) {
    var digits = String(Math.floor(Math.max(0, Number(denominator) || 0)))
    var grouped = ""
    while (digits.length > 3) {
        grouped = " " + digits.slice(-3) + grouped
        digits = digits.slice(0, -3)
    }
    return "1 : " + digits + grouped
}
