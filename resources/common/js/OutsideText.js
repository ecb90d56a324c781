// Text from outside as every view shows it: names and messages that other stations, devices and
// files chose (network and profile names, NAVTEX messages, AIS names, call signs and destinations,
// chart cell, dataset and route names, sensor names). Views show it as plain text, never as
// markup, and through shown(), in the order it came: a bidirectional embedding, override, isolate
// or mark would reorder what is read (U+202E turns "GNINRAW" into "WARNING"), other control
// characters hide text or break lines, and invisible ones (a zero-width space or joiner, a soft
// hyphen) make different names read the same ("Harbour" and "Har[U+200B]bour"). Each such
// character is shown as its code, "[U+202E]", so that the officer sees that it was there.
.pragma library

// C0 and C1 controls and DEL, the line and paragraph separators, and every default-ignorable code
// point (Unicode's Default_Ignorable_Code_Point, the bidirectional controls among them): soft
// hyphen, combining grapheme joiner, Hangul and Khmer fillers, Mongolian selectors and vowel
// separator, zero-width space and joiners, word joiner and invisible operators, variation
// selectors, the byte-order mark, the interlinear annotation characters (drawn with no width), and
// beyond the first plane shorthand format controls, musical beam and tie controls and tags
// (written as their UTF-16 surrogate pairs). Any other pair of surrogates is one character that
// stays (the second alternative); a surrogate outside a pair is no character at all and is shown
// as its code.
var hidden = /[\u0000-\u001F\u007F-\u009F\u00AD\u034F\u061C\u115F\u1160\u17B4\u17B5\u180B-\u180F\u200B-\u200F\u2028\u2029\u202A-\u202E\u2060-\u206F\u3164\uFE00-\uFE0F\uFEFF\uFFA0\uFFF0-\uFFFB]|\uD82F[\uDCA0-\uDCA3]|\uD834[\uDD73-\uDD7A]|[\uDB40-\uDB43][\uDC00-\uDFFF]|([\uD800-\uDBFF][\uDC00-\uDFFF])|[\uD800-\uDFFF]/g

function code(character) {
    var hex = character.codePointAt(0).toString(16).toUpperCase()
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
    return text.replace(hidden, function(character, pair) {
        if (pair || (multiline && (character === "\n" || character === "\t")))
            return character
        return code(character)
    })
}
