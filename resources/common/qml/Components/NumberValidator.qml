import QtQuick 2.15

// What a number entry takes as typed or pasted, and what its commit reads there. A number in the
// standard notation, of any sign and any number of decimals, is a figure: a commit rounds it to
// `decimals` decimals (150.5 in a whole-metre entry is 151) and brings a figure past an end of
// `from` .. `to` to the nearer end, where the officer sees it (or round the circle in a wrapping
// entry). Any other text (a group separator, an exponent, a blank) is kept as the officer typed it
// and is no number: the entry is not acceptable, which its owner marks, and a commit refuses it
// whole. A character the entry refused while typing was dropped and the digits around it joined:
// "150.5" in a whole-metre entry read 1505 and "1e3" 13; a pasted "1,000" passed a double
// validator as a thousand and then read as no number, NaN, or as 1.
//
// Every commit reads its text through `numberOf` or `committedNumber` and writes only a finite
// number; any other text leaves the value as it was, shows it again and says so
// (`sayNothingChanged`).
RegularExpressionValidator {
    property real from: 0
    property real to: 0
    property int decimals: 1000
    readonly property real low: Math.min(from, to)
    readonly property real high: Math.max(from, to)

    // A figure is acceptable. Every other text is an unfinished one for the entry, kept as typed
    // (the second branch can never end, so any text is the start of a match).
    regularExpression: /[+-]?(\d+(\.\d*)?|\.\d+)|[\s\S]*[^\s\S]/

    // A number in the standard notation, of any sign and any number of decimals.
    readonly property var notation: /^[+-]?(\d+(\.\d*)?|\.\d+)$/

    // The number a text stands for; NaN for a text that is no number in the standard notation (an
    // empty or unfinished entry, a group separator, an exponent). A negative zero is zero.
    function numberOf(text) {
        var written = String(text)
        return notation.test(written) ? Number(written) + 0 : NaN
    }

    // A number to `decimals` decimals, half away from zero as every shown figure is rounded.
    function rounded(number) {
        return decimals > 20 ? number : parseFloat(Number(number).toFixed(decimals)) + 0
    }

    // The number a commit takes: a number past an end of the range becomes that end.
    function nearest(number) {
        return Math.min(Math.max(number, low), high)
    }

    // The number a commit of the text writes: rounded, within the range, or NaN where the text is
    // no number.
    function committedNumber(text) {
        return nearest(rounded(numberOf(text)))
    }

    // Says beside the entry (the item the officer types into) that what he left in it, `text`, was
    // no number and nothing was changed. The line is made the first time an entry needs it.
    property QtObject nothingChangedLine: null
    function sayNothingChanged(entry, text) {
        if (!nothingChangedLine) {
            var component = Qt.createComponent("NothingChangedLine.qml")
            nothingChangedLine = component.status === Component.Ready ? component.createObject(entry) : null
            if (!nothingChangedLine) {
                console.warn("no line beside the entry: " + component.errorString())
                return
            }
        }
        nothingChangedLine.say(String(text).trim() === "")
    }
}
