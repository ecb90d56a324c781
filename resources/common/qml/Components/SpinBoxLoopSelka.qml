import QtQuick 2.15

// Number entry that wraps around at its limits (courses and bearings: 0 to 359.9).
SpinBoxCore {
    loop: true
    boldText: false
    pressedColor: styles.controls.colorBackgroundHighlighted
    pressedSignColor: styles.controls.colorAdditionalComponentHighlighted
}
