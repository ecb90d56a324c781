import QtQuick 2.15

// What a number entry takes as typed or pasted: digits with up to `decimals` decimals after a
// point, and a sign only where that side of the range has numbers. Nothing else: no group
// separator, no exponent, no blank. (A pasted "1,000" passed a double validator as a thousand and
// then read as no number, NaN, or as 1.) A number past an end of `from` .. `to` is taken whole, of
// any size, so that the owner's commit brings it into the range where the officer sees it (to the
// nearer end, or round the circle in a wrapping entry); an entry that refused the digit taking it
// past an end left a cut number (1000 typed as 100) that a commit then took as meant.
//
// Every commit reads its text through `numberOf` or `committedNumber` and writes only a finite
// number; any other text leaves the value as it was.
RegularExpressionValidator {
    property real from: 0
    property real to: 0
    property int decimals: 1000
    readonly property real low: Math.min(from, to)
    readonly property real high: Math.max(from, to)

    readonly property string signs: (low < 0 ? "-" : "") + (high > 0 ? "+" : "")
    readonly property string digits: decimals > 0 ? "(\\d+(\\.\\d{0," + decimals + "})?|\\.\\d{1," + decimals + "})"
                                                  : "\\d+"
    regularExpression: new RegExp("^" + (signs === "" ? "" : "[" + signs + "]?") + digits + "$")

    // A number in the standard notation, of any sign and any number of decimals.
    readonly property var notation: /^[+-]?(\d+(\.\d*)?|\.\d+)$/

    // The number a text stands for; NaN for a text that is no number in the standard notation (an
    // empty or unfinished entry, a group separator, an exponent). A negative zero is zero.
    function numberOf(text) {
        var written = String(text)
        return notation.test(written) ? Number(written) + 0 : NaN
    }

    // The number a commit takes: a number past an end of the range becomes that end.
    function nearest(number) {
        return Math.min(Math.max(number, low), high)
    }

    // The number a commit of the text writes: within the range, or NaN where the text is no number.
    function committedNumber(text) {
        return nearest(numberOf(text))
    }
}
