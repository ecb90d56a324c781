import QtQuick 2.15
import "qrc:/common/qml/Components"

// A waypoint's latitude in the planning table: the degrees and minutes in a fixed template and a
// hemisphere letter that flips on a click. A finished entry is written for this row only; with
// `isEventMark` it goes to the event model's mark instead.
CoordinateEdit {
    id: root
    property int row: typeof styleData !== "undefined" ? styleData.row : -1
    property bool isEventMark: false
    property string role: "latRole"
    signal rowClicked(int modifiers)

    // The model's text; an entry replaces the shown text until the model answers.
    readonly property string modelText: typeof styleData !== "undefined" && styleData.value !== undefined
                                        && styleData.value !== "" ? String(styleData.value) : ""

    isLongitude: false
    color: "transparent"

    onModelTextChanged: if (modelText !== "") valueText = modelText
    Component.onCompleted: if (modelText !== "") valueText = modelText

    onEditingFinish: {
        if (row < 0)
            return
        if (isEventMark) {
            if (typeof RoutesEventModel !== "undefined" && RoutesEventModel)
                RoutesEventModel.setRouteEventData(row, role, valueText)
        } else if (typeof RoutesEditModel !== "undefined" && RoutesEditModel) {
            RoutesEditModel.wpDataNewValue([row], role, valueText)
        }
    }
    onInputFocusChanged: if (inputFocus) rowClicked(Qt.NoModifier)
}
