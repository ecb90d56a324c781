.pragma library

// The lengths and time-mark steps offered for own ship's vector and past track, in seconds.

var minute = 60
var hour = 3600

// 30 s and 1 to 30 min.
function vectorLengths() {
    var lengths = [30]
    for (var m = 1; m <= 30; ++m)
        lengths.push(m * minute)
    return lengths
}

// 0 and the steps shorter than the length that divide it: multiples of 10 s below one minute,
// whole minutes above.
function vectorMarkSteps(length) {
    var steps = [0]
    for (var s = 10; s < minute; s += 10) {
        if (s < length && length % s === 0)
            steps.push(s)
    }
    for (var m = minute; m < length; m += minute) {
        if (length % m === 0)
            steps.push(m)
    }
    return steps
}

// 5, 10, 15, 20 and 30 min, 1 to 12 h, 15, 20 and 24 h.
function trackLengths() {
    var lengths = [5 * minute, 10 * minute, 15 * minute, 20 * minute, 30 * minute]
    for (var h = 1; h <= 12; ++h)
        lengths.push(h * hour)
    return lengths.concat([15 * hour, 20 * hour, 24 * hour])
}

// Always 30 s and 1 to 5 min; the longer steps only when they do not exceed the track length.
function trackMarkSteps(length) {
    var steps = [30, minute, 2 * minute, 3 * minute, 4 * minute, 5 * minute]
    var longer = [6, 7, 8, 9, 10, 11, 12, 15, 30, 45, 60, 90, 120]
    for (var i = 0; i < longer.length; ++i) {
        if (longer[i] * minute <= length)
            steps.push(longer[i] * minute)
    }
    return steps
}

