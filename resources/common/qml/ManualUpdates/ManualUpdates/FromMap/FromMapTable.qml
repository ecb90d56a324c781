import QtQuick 2.15
import QtQuick.Controls 1.4
import "qrc:/common/qml/Components"
import "qrc:/common/qml/SencWidget"
import ".."
import "qrc:/common/js/OutsideText.js" as OutsideText

// The manual-update and user-chart objects the operator picks on the chart: each click on the
// chart while picking is on replaces the rows; an object is located, edited or deleted from its row.
ManUpdHistoryTree {
    id: page
    objectName: "fromMapTablePage"
    property bool isSelectionActive: false
    announceEditFirst: true

    // Leaving the page lets go of the chart.
    function leave() {
        if (!model)
            return
        if (isSelectionActive)
            isSelectionActive = !model.deactivateStatePickToObjectsFromChart()
        model.clearHighlight()
    }

    columns: [
        TableViewColumn {
            role: "nameRole"
            title: qsTr("NAME")
            width: 180 * sf
            delegate: CellText {
                textFormat: Text.PlainText
                text: OutsideText.shown(styleData.value)
            }
        },
        TableViewColumn {
            role: "muRole"
            title: qsTr("TYPE")
            width: 120 * sf
            delegate: CellText { text: styleData.value === true ? qsTr("Enc update") : "" }
        },
        TableViewColumn {
            role: "editTimeRole"
            title: qsTr("OPERATION")
            width: Math.max(0, page.tree.width - page.buttonsWidth - 120 * sf - 180 * sf)
            delegate: CellText {
                textFormat: Text.PlainText
                text: OutsideText.shown(styleData.value)
            }
        }
    ]

    onDeleted: ok ? model.refresh() : info.show(qsTr("Deletion error"))
    Connections {
        target: page.tree
        function onDoubleClicked(index) { page.tree.isExpanded(index) ? page.tree.collapse(index) : page.tree.expand(index) }
    }

    onVisibleChanged: visible ? model.reset() : leave()
    Component.onCompleted: if (model) model.reset()
    Component.onDestruction: leave()

    BarButtonSelka {
        objectName: "fromMapSelectButton"
        parent: page.bottomBar
        anchors { left: parent.left; leftMargin: 20 * sf; verticalCenter: parent.verticalCenter }
        text: page.isSelectionActive ? qsTr("Cancel") : qsTr("Select from chart")
        onClicked: page.isSelectionActive = page.isSelectionActive ? !page.model.deactivateStatePickToObjectsFromChart()
                                                                   : page.model.activateStatePickToObjectsFromChart()
    }
    BarButtonSelka {
        id: backButton
        objectName: "fromMapBackButton"
        parent: page.bottomBar
        anchors { right: parent.right; rightMargin: 20 * sf; verticalCenter: parent.verticalCenter }
        text: qsTr("Back")
        onClicked: page.buttonClicked("")
    }
    // After the button it is anchored to, which must be in the bar first.
    BarButtonSelka {
        objectName: "fromMapDeselectButton"
        parent: page.bottomBar
        anchors { right: backButton.left; rightMargin: 20 * sf; verticalCenter: parent.verticalCenter }
        visible: page.highlighted
        text: qsTr("Deselect")
        onClicked: page.highlighted = !page.model.clearHighlight()
    }
}
