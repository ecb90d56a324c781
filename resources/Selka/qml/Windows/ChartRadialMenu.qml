import QtQuick 2.15
import "qrc:/common/qml/SDKControlElements"

// The radial menu of the main chart, made at its first opening: the interaction states the window
// offers in its mode, in the window's palette, opened within the chart that nothing covers; a
// choice activates that state.
RadialStateMenu {
    z: 10
    maxHeight: 230 * sf
    // The chart above the voyage strip, or above the bottom panel without a voyage.
    freeHeight: voyageWidget.visible ? voyageWidget.y - sceneFBO.y : sceneFBO.height - sceneFBO.coveredHeight
    buttons: sdkView.radialStates
    palette: sdkView.palette
    onSelectedState: {
        sdkView.activateState(selectedStateType)
        currentStateType = selectedStateType
        hide()
    }
}
