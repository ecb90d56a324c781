import QtQuick 2.15
import QtQuick.Controls 2.15
import vlm.settings 1.3
import "qrc:/common/qml/Components"
import "qrc:/common/qml/Components/Dialogs"
import "qrc:/common/js/Methods.js" as Methods

// The chart objects page: the display preset (choose, save, save as, delete), single display
// groups and groups of them, the display-group trees to customise with save and cancel, the
// submerged-obstacle and date-dependent settings and the viewing date of chart objects.
Item {
    id: page
    anchors.fill: parent

    readonly property var objects: typeof ChartObjectsModel !== "undefined" ? ChartObjectsModel : null
    readonly property var chart: typeof Settings !== "undefined" && Settings !== null ? Settings.Chart : null
    property var presets: objects ? objects.getPresetsList() : []
    property var editablePresets: objects ? objects.getEditableChartObjectsPresetsList() : []
    readonly property string shownPreset: presetBox.currentText
    readonly property bool userPresetShown: editablePresets.indexOf(shownPreset) >= 0
    readonly property bool confirming: overwriteDialog.visible || newPresetDialog.visible || deleteDialog.visible
    // The viewing dates are stored day.month.year, as the chart scenes read them, and shown in
    // the operator's date pattern.
    readonly property string storedDateFormat: "dd.MM.yyyy"
    readonly property string lockedText: qsTr("A built-in preset fixes Standard and Additional: \"Save as...\" makes a preset of your own to change them.")

    function shownDate(stored) { return Methods.convertedDate(stored, storedDateFormat, CommonModel.getDateFormat()) }
    function storedDate(shown) { return Methods.convertedDate(shown, CommonModel.getDateFormat(), storedDateFormat) }
    function info(text) {
        if (typeof SettingsModel !== "undefined" && SettingsModel)
            SettingsModel.showInfo(text)
    }
    // Every item below that names a display group, however deep.
    function groupItems(item, found) {
        for (var i = 0; i < item.children.length; ++i) {
            var child = item.children[i]
            if (typeof child.group === "string")
                found.push(child)
            groupItems(child, found)
        }
        return found
    }
    function readTicks() {
        if (!objects)
            return
        var items = groupItems(content, [])
        for (var i = 0; i < items.length; ++i)
            items[i].checked = objects.isDisplayGroupVisible(items[i].group)
    }
    function refresh() {
        if (!objects)
            return
        objects.fillDisplayGroupsTrees()
        readTicks()
    }
    function showCurrentPreset() {
        if (objects)
            presetBox.currentIndex = presets.indexOf(objects.getCurrentPreset())
    }
    function readPresets() {
        if (!objects)
            return
        presets = objects.getPresetsList()
        editablePresets = objects.getEditableChartObjectsPresetsList()
        showCurrentPreset()
    }
    // Saves under the name; an existing name is confirmed first.
    function savePreset(name, confirmed) {
        if (!chart)
            return
        if (!confirmed && presets.indexOf(name) >= 0) {
            overwriteDialog.presetName = name
            overwriteDialog.visible = true
            return
        }
        if (chart.savePreset(name)) {
            info(qsTr("Display mode preset saved"))
            refresh()
        } else {
            info(qsTr("Error: can't save display mode preset"))
        }
    }
    function deleteShownPreset() {
        if (objects && objects.deletePreset(shownPreset)) {
            info(qsTr("Display mode preset deleted"))
            refresh()
        } else {
            info(qsTr("Error: can't delete preset"))
        }
    }
    function customize() {
        if (objects && objects.fillDisplayGroupsTrees())
            treeDialog.visible = true
    }

    Component.onCompleted: {
        showCurrentPreset()
        refresh()
    }
    Component.onDestruction: {
        if (!objects)
            return
        if (treeDialog.visible)
            objects.btnCancelEditingDisplayGroupsClicked()
        objects.clearDisplayGroupsTrees()
    }

    Connections {
        target: page.objects
        ignoreUnknownSignals: true
        function onDisplayGroupsVisibleChanged() {
            if (!treeDialog.visible)
                page.readTicks()
        }
    }
    Connections {
        target: page.chart
        ignoreUnknownSignals: true
        function onSettingChanged(key, value) {
            if (key === ChartSettings.CHART_OBJECTS_CURRENT_PRESET)
                page.showCurrentPreset()
        }
        function onPresetsListChanged() {
            page.readPresets()
        }
    }

    // A display-group box: its tick follows the scene, a click switches the groups. In a section
    // that a built-in preset fixes it stays readable and says how to change it.
    component ChartObjectCheckBox: CheckBoxSelka {
        id: box
        property string group: ""
        property bool standard: false
        readonly property bool locked: parent && parent.fixedByPreset === true
        ignoreClick: true
        onClicked: {
            if (locked)
                page.info(page.lockedText)
            else if (page.objects)
                page.objects.switchDisplayGroup(group)
        }
        LabelSelka {
            visible: box.standard
            anchors.left: parent.right
            anchors.leftMargin: 4 * sf
            anchors.top: parent.top
            text: qsTr("STD")
            font.pixelSize: 8 * sf
        }
    }
    component SectionTitle: LabelSelka {
        font.bold: true
        font.pixelSize: 14 * sf
    }

    Flickable {
        // A panel at its lowest shows a part of the page: the bar shows there is more.
        ScrollBar.vertical: ScrollBar { policy: size < 1 ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded }
        id: content
        objectName: "chartObjectsContent"
        anchors.fill: parent
        anchors.margins: 10 * sf
        enabled: !page.confirming
        visible: !treeDialog.visible
        contentHeight: layout.height
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: layout
            width: content.width
            spacing: 12 * sf

            Row {
                spacing: 10 * sf
                LabelSelka {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Display mode:")
                    font.bold: true
                    font.pixelSize: 14 * sf
                }
                ComboBoxSelka {
                    id: presetBox
                    objectName: "comboBoxPreset"
                    autoWidth: false
                    width: 150 * sf
                    model: page.presets
                    onActivated: {
                        if (page.objects)
                            page.objects.loadPreset(page.presets[index])
                        page.refresh()
                    }
                }
                ButtonSelka {
                    objectName: "buttonSave"
                    width: 100 * sf
                    text: qsTr("Save")
                    enabled: page.userPresetShown
                    onClicked: page.savePreset(page.shownPreset, false)
                }
                ButtonSelka {
                    objectName: "buttonSaveAs"
                    width: 100 * sf
                    text: qsTr("Save as...")
                    onClicked: newPresetDialog.open()
                }
                ButtonSelka {
                    objectName: "buttonDelete"
                    width: 100 * sf
                    text: qsTr("Delete")
                    enabled: page.userPresetShown
                    onClicked: deleteDialog.visible = true
                }
                ButtonSelka {
                    objectName: "buttonCustomize"
                    text: qsTr("Customize display")
                    onClicked: page.customize()
                }
            }

            LabelSelka {
                objectName: "presetFixedHint"
                width: parent.width
                visible: !page.userPresetShown
                wrapMode: Text.Wrap
                text: page.lockedText
            }

            Flow {
                width: parent.width
                spacing: 30 * sf

                Column {
                    objectName: "sectionStandard"
                    spacing: 8 * sf
                    property bool fixedByPreset: !page.userPresetShown
                    SectionTitle { text: qsTr("Standard") }
                    ChartObjectCheckBox { objectName: "groupOverscale"; standard: true; text: qsTr("Overscale indication"); group: "viewing_group.21040" }
                    ChartObjectCheckBox { objectName: "groupScaleBoundaries"; standard: true; text: qsTr("Chart scale boundaries"); group: "viewing_group.21030" }
                    ChartObjectCheckBox { objectName: "groupUnknown"; standard: true; text: qsTr("Unknown"); group: "viewing_group.21010" }
                }
                Column {
                    objectName: "sectionText"
                    spacing: 8 * sf
                    SectionTitle { text: qsTr("Text") }
                    ChartObjectCheckBox { objectName: "groupImportantText"; text: qsTr("Important text"); group: "texts.11" }
                    ChartObjectCheckBox { objectName: "groupNames"; text: qsTr("Names"); group: "texts.26;texts.21;texts.29" }
                    ChartObjectCheckBox { objectName: "groupLightDescription"; text: qsTr("Light description"); group: "texts.23" }
                    ChartObjectCheckBox { objectName: "groupOtherText"; text: qsTr("All other text"); group: "texts.25;texts.27;texts.28;texts.30" }
                    ChartObjectCheckBox { objectName: "groupNotes"; text: qsTr("Razazaz's notes"); group: "texts.50" }
                    ChartObjectCheckBox { objectName: "groupLegBearing"; text: qsTr("Route leg bearing"); group: "texts.51" }
                }
                Column {
                    objectName: "sectionAdditional"
                    spacing: 8 * sf
                    property bool fixedByPreset: !page.userPresetShown
                    SectionTitle { text: qsTr("Additional") }
                    ChartObjectCheckBox { objectName: "groupAccuracy"; text: qsTr("Accuracy"); group: "viewing_group.31010;viewing_group.31011" }
                    ChartObjectCheckBox { objectName: "groupHighlightInfo"; text: qsTr("Highlight info"); group: "viewing_group.31030" }
                    ChartObjectCheckBox { objectName: "groupHighlightDocument"; text: qsTr("Highlight document"); group: "viewing_group.31033;viewing_group.31031;viewing_group.31032" }
                    ChartObjectCheckBox { objectName: "groupContourLabels"; text: qsTr("Contour labels"); group: "viewing_group.33022" }
                    ChartObjectCheckBox { objectName: "groupDepthContour"; text: qsTr("Depth contour"); group: "viewing_group.33020" }
                    ChartObjectCheckBox { objectName: "groupSafetyContourLabels"; text: qsTr("Safety contour labels"); group: "viewing_group.33021" }
                    ChartObjectCheckBox { objectName: "groupSoundings"; text: qsTr("Spot soundings"); group: "viewing_group.33010" }
                    ChartObjectCheckBox { objectName: "groupSeabed"; text: qsTr("Seabed"); group: "viewing_group.34010;viewing_group.34020;viewing_group.33040" }
                    ChartObjectCheckBox { objectName: "groupCables"; text: qsTr("Cables, pipelines"); group: "viewing_group.34070" }
                    ChartObjectCheckBox { objectName: "groupPortFeatures"; text: qsTr("Port features"); group: "viewing_group.32400;viewing_group.32410;viewing_group.32440" }
                    ChartObjectCheckBox { objectName: "groupMagneticVariation"; text: qsTr("Magnetic variation"); group: "viewing_group.31080" }
                    ChartObjectCheckBox { objectName: "groupAdministrativeAreas"; text: qsTr("Administrative areas"); group: "viewing_group.36000;viewing_group.36010;viewing_group.36020;viewing_group.36040;viewing_group.36050" }
                }
                Column {
                    objectName: "sectionAio"
                    spacing: 8 * sf
                    SectionTitle { text: qsTr("AIO") }
                    ChartObjectCheckBox { text: qsTr("AIO Notices"); group: "viewing_group.101000" }
                    ChartObjectCheckBox { text: qsTr("AIO No Information Notice"); group: "viewing_group.101010" }
                    ChartObjectCheckBox { text: qsTr("AIO Temporary Notice"); group: "viewing_group.101020" }
                    ChartObjectCheckBox { text: qsTr("AIO Preliminary Notice"); group: "viewing_group.101030" }
                    ChartObjectCheckBox { text: qsTr("AIO ENC Preliminary Notice"); group: "viewing_group.101040" }
                }
                Column {
                    objectName: "sectionSubmergedObstacles"
                    spacing: 8 * sf
                    SectionTitle { text: qsTr("Submerged obstacles") }
                    SettingCheckBox { source: page.chart; setting: ChartSettings.DANGER_IN_SHALLOW_WATERS; text: qsTr("Shallow water hazards") }
                    SettingCheckBox { source: page.chart; setting: ChartSettings.SAFE_HAZARDS_SHOWN; text: qsTr("Safe hazards shown") }
                    SettingCheckBox { source: page.chart; setting: ChartSettings.SAFE_DEPTHS_SHOWN; text: qsTr("Safe depths shown") }
                }
                Column {
                    objectName: "sectionMore"
                    spacing: 8 * sf
                    SectionTitle { text: qsTr("More...") }
                    SettingCheckBox { source: page.chart; setting: ChartSettings.USE_PERIODIC_ATTRIBUTES; text: qsTr("Date dependent objects") }
                    SettingCheckBox { source: page.chart; setting: ChartSettings.HIGHLIGHT_DATE_DEPENDENT_OBJECTS; text: qsTr("Highlight date dependent") }
                }
                Column {
                    objectName: "sectionViewingDate"
                    spacing: 8 * sf
                    SectionTitle { text: qsTr("Chart viewing date") }
                    ComboBoxSelka {
                        id: viewTypeBox
                        objectName: "comboBoxViewType"
                        autoWidth: false
                        width: 150 * sf
                        model: [qsTr("Current date"), qsTr("Set date"), qsTr("Date range")]
                        currentIndex: page.chart ? Number(page.chart.getSetting(ChartSettings.CHART_OBJECTS_VIEW_TYPE)) : 0
                        onActivated: {
                            if (page.chart)
                                page.chart.setSetting(ChartSettings.CHART_OBJECTS_VIEW_TYPE, index)
                            dateField.show()
                        }
                    }
                    Row {
                        spacing: 8 * sf
                        visible: viewTypeBox.currentIndex > 0
                        LabelSelka {
                            anchors.verticalCenter: parent.verticalCenter
                            text: viewTypeBox.currentIndex === 1 ? qsTr("Date") : qsTr("Date period")
                        }
                        TextEditSelka {
                            id: dateField
                            objectName: "fieldViewingDate"
                            width: 200 * sf
                            readOnly: true
                            horizontalAlignment: TextInput.AlignHCenter
                            Component.onCompleted: show()
                            function setting(key) {
                                return page.chart ? String(page.chart.getSetting(key) || "") : ""
                            }
                            // Puts the stored date or range in the field.
                            function show() {
                                var today = Qt.formatDate(new Date(), CommonModel.getDateFormat())
                                if (viewTypeBox.currentIndex === 1) {
                                    var day = page.shownDate(setting(ChartSettings.CHART_OBJECTS_VIEWING_DATE))
                                    if (day === "" && page.chart)
                                        page.chart.setSetting(ChartSettings.CHART_OBJECTS_VIEWING_DATE, page.storedDate(today))
                                    text = day === "" ? today : day
                                } else if (viewTypeBox.currentIndex === 2) {
                                    var start = page.shownDate(setting(ChartSettings.CHART_OBJECTS_START_VIEWING_DATE))
                                    var end = page.shownDate(setting(ChartSettings.CHART_OBJECTS_END_VIEWING_DATE))
                                    text = start === "" || end === "" ? today + " - " + today : start + " - " + end
                                } else {
                                    text = ""
                                }
                            }
                            onTextChanged: {
                                if (!page.chart || text === "")
                                    return
                                // A text that does not read as the date or the two dates stores nothing.
                                if (viewTypeBox.currentIndex === 1) {
                                    var day = page.storedDate(text)
                                    if (day !== "")
                                        page.chart.setSetting(ChartSettings.CHART_OBJECTS_VIEWING_DATE, day)
                                } else if (viewTypeBox.currentIndex === 2) {
                                    var parts = text.split(" - ")
                                    var start = parts.length === 2 ? page.storedDate(parts[0]) : ""
                                    var end = parts.length === 2 ? page.storedDate(parts[1]) : ""
                                    if (start !== "" && end !== "") {
                                        page.chart.setSetting(ChartSettings.CHART_OBJECTS_START_VIEWING_DATE, start)
                                        page.chart.setSetting(ChartSettings.CHART_OBJECTS_END_VIEWING_DATE, end)
                                    }
                                }
                            }
                            MouseArea {
                                anchors.fill: parent
                                onClicked: viewTypeBox.currentIndex === 1 ? page.openCalendar() : page.openRangePicker()
                            }
                        }
                    }
                }
            }
        }
    }

    function openCalendar() {
        if (typeof sdkView === "undefined" || !sdkView)
            return
        var calendar = sdkView.openComponentAsModal(calendarComponent)
        if (!calendar)
            return
        calendar.setDateFromString(dateField.text)
        var take = function() {
            dateField.text = calendar.stringDateSelected
            sdkView.closeComponentAsModal()
        }
        calendar.acceptClick.connect(take)
        calendar.doubleClick.connect(take)
        calendar.cancelClick.connect(function() { sdkView.closeComponentAsModal() })
    }
    function openRangePicker() {
        if (typeof sdkView === "undefined" || !sdkView)
            return
        var picker = sdkView.openComponentAsModal(rangePickerComponent)
        if (!picker)
            return
        var dates = dateField.text.split(" - ")
        var start = Methods.dateOfText(dates[0], CommonModel.getDateFormat())
        var stop = Methods.dateOfText(dates[dates.length - 1], CommonModel.getDateFormat())
        if (start && stop) {
            picker.startDate = picker.dayOnly(start)
            picker.stopDate = picker.dayOnly(stop)
            picker.isBeginSet = 1
            picker.isEndSet = 1
            picker.showLeft(start.getMonth(), start.getFullYear())
        }
        picker.acceptClick.connect(function() {
            dateField.text = picker.startDateString + " - " + picker.stopDateString
            sdkView.closeComponentAsModal()
        })
        picker.cancelClick.connect(function() { sdkView.closeComponentAsModal() })
    }
    Component {
        id: calendarComponent
        CalendarSelka {
            width: 450 * sf
            height: 300 * sf
            bottomBarVisible: true
        }
    }
    Component {
        id: rangePickerComponent
        Calendars {
            width: 500 * sf
            height: 300 * sf
        }
    }

    ChartObjectsDisplayGroupsTreeDialog {
        id: treeDialog
        objectName: "treeDialog"
        anchors.fill: parent
        visible: false
        enabled: !newPresetDialog.visible
        onCancelClicked: {
            visible = false
            if (page.objects)
                page.objects.btnCancelEditingDisplayGroupsClicked()
            page.refresh()
        }
        onSaveClicked: {
            if (page.objects && page.objects.isPresetEditable(page.shownPreset))
                page.savePreset(page.shownPreset, false)
            else
                newPresetDialog.open()
        }
    }

    SimpleDialog {
        id: overwriteDialog
        objectName: "overwriteDialog"
        property string presetName: ""
        visible: false
        anchors.centerIn: parent
        title: qsTr("Update display mode preset ") + presetName + "?"
        applyText: qsTr("Save")
        onApply: {
            page.savePreset(presetName, true)
            treeDialog.visible = false
            visible = false
        }
        onCancel: visible = false
    }
    ComboBoxEditDialog {
        id: newPresetDialog
        objectName: "newPresetDialog"
        visible: false
        anchors.centerIn: parent
        title: qsTr("New display mode preset:")
        applyText: qsTr("Save")
        model: page.editablePresets
        validator: RegularExpressionValidator { regularExpression: /[0-9A-Za-zА-Яа-яёЁ_-]{0,15}/ }
        function open() {
            editText = ""
            visible = true
        }
        onApply: {
            var name = editText
            if (name === "")
                return
            visible = false
            page.savePreset(name, false)
            treeDialog.visible = false
            editText = ""
            page.refresh()
        }
        onCancel: {
            visible = false
            editText = ""
        }
    }
    SimpleDialog {
        id: deleteDialog
        objectName: "deleteDialog"
        visible: false
        anchors.centerIn: parent
        title: qsTr("Delete preset ") + presetBox.currentText + "?"
        applyText: qsTr("Delete")
        onApply: {
            page.deleteShownPreset()
            visible = false
        }
        onCancel: visible = false
    }
}
