// Text from outside as every view shows it: names and messages that other stations, devices and
// files chose (network and profile names, NAVTEX messages, AIS names, call signs and destinations,
// chart cell, dataset and route names, sensor names). Views show it as plain text, never as
// markup, and through shown(), in the order it came: a bidirectional embedding, override, isolate
// or mark would reorder what is read (U+202E turns "GNINRAW" into "WARNING"), and other control
// characters hide text or break lines. Each such character is shown as its code, "[U+202E]", so
// that the officer sees that it was there.
.pragma library

// C0 and C1 controls and DEL, the bidirectional controls (Bidi_Control) and the line and
// paragraph separators.
var hidden = /[\u0000-\u001F\u007F-\u009F\u061C\u200E\u200F\u202A-\u202E\u2066-\u2069\u2028\u2029]/g

function code(character) {
    var hex = character.charCodeAt(0).toString(16).toUpperCase()
    return "[U+" + "0000".slice(hex.length) + hex + "]"
}

// The text as shown; a missing value reads empty. With `multiline` (a message's body) line ends
// (CR LF, CR, LF) break the line and tabs stay; every other control is shown.
function shown(value, multiline) {
    if (value === undefined || value === null)
        return ""
    var text = String(value)
    if (multiline)
        text = text.replace(/\r\n?/g, "\n")
    return text.replace(hidden, function(character) {
        return multiline && (character === "\n" || character === "\t") ? character : code(character)
    })
}
