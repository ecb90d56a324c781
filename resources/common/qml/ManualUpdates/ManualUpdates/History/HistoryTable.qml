import QtQuick 2.15
import QtQuick.Controls 1.4
import "qrc:/common/qml/Components"
import "qrc:/common/qml/SencWidget"
import ".."
import "qrc:/common/js/OutsideText.js" as OutsideText

// The history of manual updates and user-chart objects by cell, with a name filter and a range
// of edit times; an object is located, edited or deleted from its row.
ManUpdHistoryTree {
    id: page
    objectName: "historyTablePage"
    // Names of the cells the operator opened (by a double click or the branch sign); they open
    // again after every rebuild of the tree: a reload, a range or a name filter.
    property var expandedIndexes: []
    property bool restoring: false

    function expandListed() {
        restoring = true
        for (var i = 0; i < expandedIndexes.length; ++i) {
            var index = model.getIndexByName(expandedIndexes[i])
            if (index.valid)
                tree.expand(index)
        }
        restoring = false
    }
    function cellNameOf(index) {
        return model && index.valid && model.rootIsParent(index) ? String(model.data(index, 257)) : ""
    }
    function remember(index, open) {
        var cellName = cellNameOf(index)
        if (cellName === "" || restoring)
            return
        var listed = expandedIndexes.slice()
        var at = listed.indexOf(cellName)
        if (open && at < 0)
            listed.push(cellName)
        else if (!open && at >= 0)
            listed.splice(at, 1)
        expandedIndexes = listed
    }
    function toggle(index) {
        if (tree.isExpanded(index))
            tree.collapse(index)
        else
            tree.expand(index)
    }
    function openRangePicker() {
        if (typeof sdkView === "undefined" || !sdkView)
            return null
        var picker = sdkView.openComponentAsModal(rangePickerComponent)
        if (!picker)
            return null
        picker.setStartDateFromString(rangeLabel.startDate, rangeLabel.startTime)
        picker.setStopDateFromString(rangeLabel.stopDate, rangeLabel.stopTime)
        picker.acceptClick.connect(function() { takeRange(picker) })
        picker.cancelClick.connect(function() { sdkView.closeComponentAsModal() })
        return picker
    }
    function takeRange(picker) {
        rangeLabel.startDate = picker.startDateString
        rangeLabel.stopDate = picker.stopDateString
        rangeLabel.startTime = picker.startTimeString
        rangeLabel.stopTime = picker.stopTimeString
        rangeLabel.startSecondsSinceEpoch = picker.startSecondsSinceEpoch
        rangeLabel.stopSecondsSinceEpoch = picker.stopSecondsSinceEpoch
        model.setTimeFilter(rangeLabel.startSecondsSinceEpoch * 1000, rangeLabel.stopSecondsSinceEpoch * 1000)
        expandListed()
        sdkView.closeComponentAsModal()
    }

    columns: [
        TableViewColumn {
            role: "nameRole"
            title: qsTr("NAME")
            width: 200 * sf
            delegate: CellText {
                textFormat: Text.PlainText
                text: styleData.value === "razazaz_objects" ? qsTr("User chart") : OutsideText.shown(styleData.value)
            }
        },
        TableViewColumn {
            role: "editTimeRole"
            title: qsTr("OPERATION")
            width: Math.max(0, page.tree.width - page.buttonsWidth - 200 * sf - 20 * sf)
            delegate: CellText {
                textFormat: Text.PlainText
                text: OutsideText.shown(styleData.value)
            }
        }
    ]

    onDeleted: info.show(ok ? qsTr("The object has been deleted") : qsTr("Deletion error"))
    Connections {
        target: page.tree
        function onDoubleClicked(index) { page.toggle(index) }
        function onExpanded(index) { page.remember(index, true) }
        function onCollapsed(index) { page.remember(index, false) }
    }

    Component.onCompleted: if (model) model.refresh()
    Component.onDestruction: if (model) model.clearHighlight()

    Connections {
        target: page.model
        function onRefreshStart() { page.busy = true }
        function onRefreshEnd(earlier, latest) {
            page.busy = false
            rangeLabel.setStartDateTime(earlier)
            rangeLabel.setStopDateTime(latest)
        }
        // Every rebuild (a reload, a range, a name filter, new objects) comes collapsed: the cells
        // the operator opened open again once the tree has taken it. Not on the reload's end: that
        // is announced from the loading thread, and on a busy machine the page could hear of it,
        // and expand, before the model had rebuilt.
        function onModelReset() { Qt.callLater(page.expandListed) }
    }

    Component {
        id: rangePickerComponent
        Calendars {
            objectName: "historyRangePicker"
            width: 500 * sf
            height: 300 * sf
        }
    }

    BarButtonSelka {
        id: updateButton
        objectName: "historyUpdateButton"
        parent: page.bottomBar
        anchors { left: parent.left; leftMargin: 20 * sf; verticalCenter: parent.verticalCenter }
        text: qsTr("Update")
        enabled: !page.busy
        onClicked: page.model.refresh()
    }
    Text {
        id: filterLabel
        parent: page.bottomBar
        anchors { left: updateButton.right; leftMargin: 20 * sf; verticalCenter: parent.verticalCenter }
        text: qsTr("Filter:")
        font.family: fontBold.name
        font.bold: true
        font.pixelSize: 16 * sf
        color: styles.bottomWidget.colorTitleText
    }
    TextEditSelka {
        id: filterField
        objectName: "historyFilter"
        parent: page.bottomBar
        anchors { left: filterLabel.right; leftMargin: 10 * sf; verticalCenter: parent.verticalCenter }
        width: 200 * sf
        height: parent.height - 4 * sf
        text: page.model ? page.model.filter : ""
        // The filter follows the typing, a moment after the last key.
        onTextEdited: filterDelay.restart()
        onEditingFinished: {
            filterDelay.stop()
            page.model.setFilter(text)
        }
    }
    Timer {
        id: filterDelay
        interval: 400
        onTriggered: page.model.setFilter(filterField.text)
    }
    CalendarRangeLabel {
        id: rangeLabel
        objectName: "historyRangeLabel"
        parent: page.bottomBar
        anchors.centerIn: parent
        enabled: !page.busy
        onClicked: page.openRangePicker()
    }
    BarButtonSelka {
        objectName: "historyDeselectButton"
        parent: page.bottomBar
        anchors { right: parent.right; rightMargin: 20 * sf; verticalCenter: parent.verticalCenter }
        visible: page.highlighted
        text: qsTr("Deselect")
        onClicked: page.highlighted = !page.model.clearHighlight()
    }
}
