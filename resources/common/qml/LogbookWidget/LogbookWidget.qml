import QtQuick 2.15
import QtQuick.Controls 2.15
import "qrc:/common/qml/Components"
import "Components"

// The logbook window: chooses the page (one table each), holds the range and interval of the
// requests, and the update, export, show-on-chart and settings buttons.
Rectangle {
    id: logbookWidget
    objectName: "Logbook"
    color: styles.bottomWidget.colorBackground

    readonly property string pagesFolder: "qrc:/common/qml/LogbookWidget/Pages/"
    readonly property var pages: [
        { text: qsTr("Track"), source: "StandartPosition.qml" }, { text: qsTr("ENC"), source: "ENC.qml" },
        { text: qsTr("Alerts"), source: "Alerts.qml" }, { text: qsTr("Settings"), source: "SettingsView.qml" },
        { text: qsTr("Events"), source: "Event.qml" },
        { text: qsTr("Manual observations"), source: "ObservationsTable.qml" },
        { text: qsTr("Sentences"), source: "Sentences.qml" }]
    readonly property var intervals: [
        { text: qsTr("As is"), value: 0 }, { text: qsTr("1 h"), value: 3600 }, { text: qsTr("30 min"), value: 1800 },
        { text: qsTr("15 min"), value: 900 }, { text: qsTr("10 min"), value: 600 }, { text: qsTr("1 min"), value: 60 },
        { text: qsTr("30 sec"), value: 30 }, { text: qsTr("10 sec"), value: 10 }, { text: qsTr("5 sec"), value: 5 }]

    property bool isTableWithSettings: page ? page.isTableWithSettings === true : false
    property bool canShowObjects: page ? page.canShowObjects === true : false
    property bool tableIsSplitOnPages: page ? page.tableIsSplitOnPages === true : false
    property bool isQueryObjectsShowed: page ? page.isQueryObjectsShowed === true : false
    property bool isUpdating: (page && page.busy === true) || facadeBusy
    property bool offsetEnabled: page ? page.offsetEnabled !== false : true
    readonly property bool facadeBusy: typeof LogbookModel !== "undefined" && LogbookModel !== null && LogbookModel.isBusy
    readonly property var page: pageLoader.item
    property int shownPage: 0 // the table page shown, or to return to from the export page

    function refreshTable() {
        if (page && page.refresh)
            page.refresh(rangeLabel.startSecondsSinceEpoch, rangeLabel.stopSecondsSinceEpoch,
                         intervals[intervalBox.currentIndex].value)
    }
    function loadPage(index) {
        state = "NORMAL"
        shownPage = index
        pageLoader.source = pagesFolder + pages[index].source
    }
    function openExport() {
        state = "EXPORT"
        pageLoader.source = pagesFolder + "Export.qml"
    }
    function pageLoaded() {
        if (!page || !page.getDateFrom)
            return
        rangeLabel.setRangeFromSeconds(page.getDateFrom() / 1000, page.getDateTo() / 1000)
        var offset = page.getOffset()
        for (var i = 0; i < intervals.length; ++i) {
            if (intervals[i].value === offset)
                intervalBox.currentIndex = i
        }
        if (!isQueryObjectsShowed)
            refreshTable()
    }
    // The range picker, a modal of the main window preset with the label's range: on accept its
    // range goes into the label and the table is refreshed with it.
    function openRangePicker() {
        if (typeof sdkView === "undefined" || !sdkView)
            return null
        var picker = sdkView.openComponentAsModal(rangePickerComponent)
        if (!picker)
            return null
        var start = new Date(rangeLabel.startSecondsSinceEpoch * 1000)
        var stop = new Date(rangeLabel.stopSecondsSinceEpoch * 1000)
        picker.startDate = picker.dayOnly(start)
        picker.stopDate = picker.dayOnly(stop)
        picker.startTimeString = rangeLabel.startTime
        picker.stopTimeString = rangeLabel.stopTime
        picker.isBeginSet = 1
        picker.isEndSet = 1
        picker.showLeft(start.getMonth(), start.getFullYear())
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
        refreshTable()
        sdkView.closeComponentAsModal()
    }
    function settingsClicked() {
        if (state === "EXPORT") {
            loadPage(shownPage)
        } else if (state === "TABLE_SETTINGS") {
            state = "NORMAL"
            page.hideSettings()
        } else {
            state = "TABLE_SETTINGS"
            page.showSettings()
        }
    }

    // The model tells an export's result on this window's information line while the window
    // is up, so it hears of the window from its making to its end.
    function tellVisibility(shown) {
        if (typeof LogbookModel !== "undefined" && LogbookModel !== null)
            LogbookModel.onWidgetVisibilityChanged(shown)
    }
    onVisibleChanged: {
        tellVisibility(visible)
        if (visible)
            refreshTable()
    }
    Component.onCompleted: {
        tellVisibility(visible)
        loadPage(0)
    }
    Component.onDestruction: tellVisibility(false)

    state: "NORMAL"
    states: [
        State {
            name: "NORMAL"
            PropertyChanges { target: updateButton; visible: true }
            PropertyChanges { target: rangeLabel; visible: true }
            PropertyChanges { target: intervalBox; visible: logbookWidget.offsetEnabled }
            PropertyChanges { target: pageSelector; visible: true }
            PropertyChanges { target: shareControl; visible: true }
            PropertyChanges { target: exportButton; visible: false }
            PropertyChanges { target: backButton; visible: false }
            PropertyChanges { target: settingsButton; text: qsTr("Settings") }
        },
        State {
            name: "LOPS"
            PropertyChanges { target: backButton; visible: true }
            PropertyChanges { target: pageSelector; visible: true }
            PropertyChanges { target: showButton; visible: false }
            PropertyChanges { target: exportButton; visible: false }
            PropertyChanges { target: updateButton; visible: false }
            PropertyChanges { target: rangeLabel; visible: false }
            PropertyChanges { target: intervalBox; visible: false }
            PropertyChanges { target: shareControl; visible: false }
            PropertyChanges { target: settingsButton; text: qsTr("Settings") }
        },
        State {
            name: "TABLE_SETTINGS"
            PropertyChanges { target: pageSelector; visible: true }
            PropertyChanges { target: shareControl; visible: true }
            PropertyChanges { target: exportButton; visible: false }
            PropertyChanges { target: showButton; visible: false }
            PropertyChanges { target: updateButton; visible: false }
            PropertyChanges { target: rangeLabel; visible: false }
            PropertyChanges { target: intervalBox; visible: false }
            PropertyChanges { target: backButton; visible: false }
            PropertyChanges { target: settingsButton; text: qsTr("Back to table") }
        },
        State {
            name: "EXPORT"
            PropertyChanges { target: exportButton; visible: true }
            PropertyChanges { target: showButton; visible: false }
            PropertyChanges { target: updateButton; visible: false }
            PropertyChanges { target: rangeLabel; visible: false }
            PropertyChanges { target: intervalBox; visible: false }
            PropertyChanges { target: pageSelector; visible: false }
            PropertyChanges { target: shareControl; visible: false }
            PropertyChanges { target: backButton; visible: false }
            PropertyChanges { target: settingsButton; text: qsTr("Back to table") }
        }
    ]

    Component {
        id: rangePickerComponent
        Calendars {
            objectName: "logbookRangePicker"
            width: 500 * sf
            height: 300 * sf
            isTime: true
        }
    }

    // The bottom panel opens high enough for a table's title row and eight records under it.
    readonly property real openingHeight: topBar.height + 32 * sf + 8 * 30 * sf + 12 * sf + bottomBar.height

    Item {
        id: topBar
        anchors.left: parent.left
        anchors.right: parent.right
        height: 24 * sf
        ComboBoxSelka {
            id: pageSelector
            objectName: "logbookPageSelector"
            anchors.left: parent.left
            anchors.leftMargin: 5 * sf
            enabled: !logbookWidget.isUpdating
            model: logbookWidget.pages
            textRole: "text"
            onActivated: logbookWidget.loadPage(index)
        }
        ShareControl {
            id: shareControl
            objectName: "logbookShareControl"
            anchors.left: pageSelector.right
            anchors.leftMargin: 10 * sf
            height: parent.height
            chatVisible: false
            usbVisible: true
            // The top bar lies on the window's light background.
            onLightBar: true
            enabled: !logbookWidget.isUpdating
            onUsbExportClicked: logbookWidget.openExport()
        }
        Text {
            objectName: "logbookTitle"
            anchors.centerIn: parent
            text: logbookWidget.page && logbookWidget.page.title ? logbookWidget.page.title : qsTr("Logbook")
            font.family: fontBold.name
            font.pixelSize: 16 * sf
            // The window has no dark title bar: the title stands on its background.
            color: styles.bottomWidget.colorText
        }
        WidgetSpecButtons {
            anchors.right: parent.right
            anchors.rightMargin: 10 * sf
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    Loader {
        id: pageLoader
        objectName: "logbookPageLoader"
        anchors.top: topBar.bottom
        anchors.bottom: infoLine.top
        anchors.left: parent.left
        anchors.right: parent.right
        enabled: !logbookWidget.isUpdating
        onLoaded: logbookWidget.pageLoaded()
    }
    BusyIndicator {
        objectName: "logbookBusy"
        anchors.centerIn: pageLoader
        running: logbookWidget.isUpdating
        visible: running
    }

    Item {
        id: bottomBar
        objectName: "logbookBottomBar"
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        // Tall enough for the two lines of the date range, which would stand below the window.
        height: Math.max(30 * sf, rangeLabel.implicitHeight + 4 * sf)
        enabled: !logbookWidget.isUpdating
        Row {
            anchors.left: parent.left
            anchors.leftMargin: 5 * sf
            anchors.verticalCenter: parent.verticalCenter
            spacing: 5 * sf
            ButtonSelka {
                id: exportButton
                objectName: "logbookExportButton"
                width: 110 * sf
                text: qsTr("Export")
                enabled: !logbookWidget.facadeBusy
                onClicked: if (logbookWidget.page && logbookWidget.page.processExport) logbookWidget.page.processExport()
            }
            ButtonSelka {
                id: updateButton
                objectName: "logbookUpdateButton"
                width: 110 * sf
                text: qsTr("Update")
                enabled: !logbookWidget.isUpdating
                onClicked: logbookWidget.refreshTable()
            }
            ButtonSelka {
                id: showButton
                objectName: "logbookShowButton"
                width: 110 * sf
                visible: logbookWidget.canShowObjects && logbookWidget.state === "NORMAL"
                enabled: !logbookWidget.isUpdating
                text: logbookWidget.isQueryObjectsShowed ? qsTr("Hide") : qsTr("Show on ENC")
                onClicked: logbookWidget.isQueryObjectsShowed ? logbookWidget.page.hideObjects()
                                                              : logbookWidget.page.showObjects()
            }
            PagesControl {
                visible: logbookWidget.tableIsSplitOnPages && logbookWidget.state !== "TABLE_SETTINGS"
                         && logbookWidget.state !== "EXPORT"
            }
        }
        Row {
            anchors.right: parent.right
            anchors.rightMargin: 5 * sf
            anchors.verticalCenter: parent.verticalCenter
            spacing: 5 * sf
            ButtonSelka {
                objectName: "logbookDistanceButton"
                width: 140 * sf
                text: qsTr("Calculate distance")
                visible: logbookWidget.shownPage === 0 && logbookWidget.state === "NORMAL"
                         && typeof LogbookTrackModel !== "undefined"
                enabled: !logbookWidget.isUpdating
                ToolTip.visible: hovered
                ToolTip.text: qsTr("Calculate selected track distance")
                onClicked: LogbookTrackModel.calculateTrackDistance()
            }
            ButtonSelka {
                id: settingsButton
                objectName: "logbookSettingsButton"
                width: 110 * sf
                visible: logbookWidget.isTableWithSettings || logbookWidget.state === "EXPORT"
                enabled: !logbookWidget.isUpdating
                onClicked: logbookWidget.settingsClicked()
            }
            ButtonSelka {
                id: backButton
                objectName: "logbookBackButton"
                width: 80 * sf
                text: qsTr("Back")
                onClicked: {
                    logbookWidget.state = "NORMAL"
                    logbookWidget.page.back()
                }
            }
            CalendarRangeLabel {
                id: rangeLabel
                objectName: "logbookRangeLabel"
                isTime: true
                textColor: styles.bottomWidget.colorText
                onClicked: logbookWidget.openRangePicker()
            }
            ComboBoxSelka {
                id: intervalBox
                objectName: "logbookIntervalBox"
                model: logbookWidget.intervals
                textRole: "text"
                onActivated: logbookWidget.refreshTable()
            }
        }
    }
    ShowInfoSelka {
        id: infoLine
        objectName: "logbookInfo"
        anchors { left: parent.left; right: parent.right; bottom: bottomBar.top }
        target: typeof LogbookModel !== "undefined" ? LogbookModel : null
    }
}
