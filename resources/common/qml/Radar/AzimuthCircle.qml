import QtQuick 2.15
import RadarModeComponents 1.0

// The azimuth scale and range rings of radar mode over the main chart scene, around own ship at
// the radius of the radar-mode range.
DynamicPainter {
    readonly property var mode: typeof RadarModeMng !== "undefined" ? RadarModeMng : null
    range: mode ? Number(mode.range) || 0 : 0
    isRRVisible: mode ? !!mode.isRRVisible : false
    scaleFactor: sf
    antialiasing: true
}
