import QtQuick 2.15

// What a number entry takes as typed: standard notation with up to `decimals` decimals and the
// point as separator. A number past an end of `from` .. `to` is taken whole, of any size, and a
// sign only where that side of the range has numbers, so that the owner's commit brings it into
// the range where the officer sees it (to the nearer end, or round the circle in a wrapping
// entry); an entry that refused the digit taking it past an end left a cut number (1000 typed as
// 100) that a commit then took as meant.
DoubleValidator {
    property real from: 0
    property real to: 0
    readonly property real low: Math.min(from, to)
    readonly property real high: Math.max(from, to)

    notation: DoubleValidator.StandardNotation
    locale: "us-Us"
    bottom: low < 0 ? -Infinity : 0
    top: high > 0 ? Infinity : 0

    // The number a commit takes: a number past an end of the range becomes that end.
    function nearest(number) {
        return Math.min(Math.max(number, low), high)
    }
}
