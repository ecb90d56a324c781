import QtQuick 2.15
import QtQuick.Controls 1.4
import QtQml.Models 2.15
import "qrc:/common/qml/Components"
import "qrc:/common/qml/Components/ComponentStyle"
import "qrc:/common/qml/Components/Dialogs"
import "qrc:/common/js/OutsideText.js" as OutsideText

// "Charts collection": the installed datasets and their cells with their editions, dates and
// actuality; switches for their drawing and frames, centring on a cell, the update history of a
// cell, deletion, and the way to the installation and its logbook.
Rectangle {
    id: page
    objectName: "encsPage"
    color: styles.bottomWidget.colorBackground

    // The chart data widget, set when the page is loaded into it.
    property Item frame: null
    readonly property string outdatedText: qsTr("Outdated")
    readonly property bool hasSelection: tree.selection.hasSelection
    readonly property bool isMaster: typeof MasterSlaveHandler !== "undefined" && MasterSlaveHandler !== null
                                     && MasterSlaveHandler.isMaster
    // Widths are stored only once the saved ones were applied, and not while applying them.
    property bool widthsReady: false

    function setMode(mode) {
        if (frame)
            frame.mode = mode
    }
    function text(value) {
        return OutsideText.shown(value)
    }
    // A delegate being recycled can ask before its row is set.
    function isCellRow(index) {
        return !!index && !!index.parent && index.parent.valid
    }
    function frameIcon(state) {
        return state === 0 ? "qrc:/common/icons/Common/Frame_full.svg"
                           : state === 2 ? "qrc:/common/icons/Common/Frame_partial.svg"
                                         : "qrc:/common/icons/Common/Frame_off.svg"
    }
    function showIcon(state) {
        return state === 0 ? "qrc:/common/icons/Common/Visible_full.svg"
                           : state === 2 ? "qrc:/common/icons/Common/Visible_partial.svg"
                                         : "qrc:/common/icons/Common/Visible_off.svg"
    }
    // Once the view holds its columns: the saved widths when their count matches.
    function restoreWidths() {
        var widths = TableViewManager.getColumnsWidth(tree.objectName)
        if (widths && widths.length === tree.columnCount) {
            for (var i = 0; i < tree.columnCount; ++i)
                tree.getColumn(i).width = widths[i]
        }
        widthsReady = true
    }
    function storeWidths() {
        if (!widthsReady || tree.columnCount === 0)
            return
        var widths = []
        for (var i = 0; i < tree.columnCount; ++i)
            widths.push(tree.getColumn(i).width)
        TableViewManager.setColumnsWidth(tree.objectName, widths)
    }

    // Every reload collapses the tree: the datasets open again, so that their cells' values show.
    function expandDatasets() {
        for (var row = 0; row < SencTreeModel.rowCount(); ++row)
            tree.expand(SencTreeModel.index(row, 0))
    }

    Connections {
        target: SencTreeModel
        function onModelReset() { Qt.callLater(page.expandDatasets) }
    }

    onVisibleChanged: if (visible) SencModel.loadDatasets()
    Component.onCompleted: {
        SencModel.loadDatasets()
        Qt.callLater(restoreWidths)
        Qt.callLater(expandDatasets)
    }

    TreeView {
        id: tree
        objectName: "ChartCollectionTree"
        anchors { top: parent.top; left: parent.left; right: parent.right; bottom: bottomBar.top }
        enabled: !deleteDialog.visible
        model: SencTreeModel
        frameVisible: false
        backgroundVisible: false
        alternatingRowColors: false
        flickableItem.boundsBehavior: Flickable.StopAtBounds
        flickableItem.flickableDirection: Flickable.HorizontalAndVerticalFlick
        style: TreeViewSelkaStyle {}
        selection: ItemSelectionModel { model: SencTreeModel }

        rowDelegate: Rectangle {
            height: 24 * sf
            color: styleData.selected ? styles.tableWidget.colorRowBackgroundHighlighted
                                      : (styleData.row % 2 === 0 ? styles.tableWidget.colorRowBackgroundSecond
                                                                 : styles.tableWidget.colorRowBackgroundFirst)
        }

        onDoubleClicked: isExpanded(index) ? collapse(index) : expand(index)

        TableViewColumn {
            role: "coverRole"
            width: 55 * sf
            onWidthChanged: page.storeWidths()
            delegate: TableButtonSelka {
                objectName: "frameButton"
                source: page.frameIcon(styleData.value)
                onClicked: SencTreeModel.setDatasetFrameVisibility(styleData.index, styleData.value !== 0)
            }
        }
        TableViewColumn {
            role: "showRole"
            width: 30 * sf
            onWidthChanged: page.storeWidths()
            delegate: TableButtonSelka {
                objectName: "showButton"
                source: page.showIcon(styleData.value)
                onClicked: SencTreeModel.setDatasetVisibility(styleData.index, styleData.value !== 0)
            }
        }
        TableViewColumn {
            width: 30 * sf
            onWidthChanged: page.storeWidths()
            delegate: TableButtonSelka {
                objectName: "locationButton"
                visible: page.isCellRow(styleData.index)
                source: "qrc:/common/icons/Common/Location.svg"
                onClicked: SencTreeModel.goToChart(styleData.index)
            }
        }
        TableViewColumn {
            role: "nameRole"
            title: qsTr("NAME")
            width: 180 * sf
            onWidthChanged: page.storeWidths()
            delegate: cellText
        }
        TableViewColumn {
            role: "scaleRole"
            title: qsTr("SCALE")
            width: 110 * sf
            onWidthChanged: page.storeWidths()
            delegate: cellText
        }
        TableViewColumn {
            role: "editionRole"
            title: qsTr("EDITION")
            width: 90 * sf
            onWidthChanged: page.storeWidths()
            delegate: centredCellText
        }
        TableViewColumn {
            role: "editionDateRole"
            title: qsTr("ISSUE DATE")
            width: 120 * sf
            onWidthChanged: page.storeWidths()
            delegate: centredText
        }
        TableViewColumn {
            role: "updateRole"
            title: qsTr("UPDATE NUMBER")
            width: 160 * sf
            onWidthChanged: page.storeWidths()
            delegate: Item {
                visible: page.isCellRow(styleData.index)
                CellText {
                    anchors { left: parent.left; right: historyButton.visible ? historyButton.left : parent.right;
                              top: parent.top; bottom: parent.bottom }
                    horizontalAlignment: Text.AlignHCenter
                    text: page.text(styleData.value)
                    selected: styleData.selected
                }
                // Named in words: the cell's updates, one by one.
                ButtonSelka {
                    id: historyButton
                    objectName: "updateHistoryButton"
                    anchors { right: parent.right; rightMargin: 5 * sf; verticalCenter: parent.verticalCenter }
                    width: Math.max(70 * sf, contentItem.implicitWidth + 12 * sf)
                    height: Math.min(parent.height - 4, 24 * sf)
                    text: qsTr("History")
                    visible: Number(styleData.value) > 0
                    onClicked: {
                        SencModel.prepareDatasetUpdateHistory(styleData.index)
                        page.setMode(6)
                    }
                }
            }
        }
        TableViewColumn {
            role: "lastUpdateRole"
            title: qsTr("UPDATE APP DATE")
            width: 160 * sf
            onWidthChanged: page.storeWidths()
            delegate: centredText
        }
        TableViewColumn {
            role: "officialRole"
            title: qsTr("OFFICIAL")
            width: 110 * sf
            onWidthChanged: page.storeWidths()
            delegate: CellText {
                horizontalAlignment: Text.AlignHCenter
                text: styleData.value === true ? qsTr("official") : styleData.value === false ? qsTr("unofficial") : ""
                selected: styleData.selected
            }
        }
        TableViewColumn {
            role: "infoRole"
            title: qsTr("INFORMATION")
            // The cells' comments run to a sentence: the widest column, the whole sentence still
            // inside a full-HD panel.
            width: 470 * sf
            onWidthChanged: page.storeWidths()
            delegate: cellText
        }
        TableViewColumn {
            role: "actualRole"
            // The day the column is built, in the operator's date format.
            title: qsTr("FOR") + " " + Qt.formatDate(new Date(), CommonModel.getDateFormat())
            width: 180 * sf
            onWidthChanged: page.storeWidths()
            delegate: CellText {
                horizontalAlignment: Text.AlignHCenter
                text: page.text(styleData.value)
                font.bold: text === page.outdatedText
                selected: styleData.selected
            }
        }
    }

    Component {
        id: cellText
        CellText {
            text: page.text(styleData.value)
            selected: styleData.selected
        }
    }
    Component {
        id: centredText
        CellText {
            horizontalAlignment: Text.AlignHCenter
            text: page.text(styleData.value)
            selected: styleData.selected
        }
    }
    Component {
        id: centredCellText
        CellText {
            horizontalAlignment: Text.AlignHCenter
            text: page.isCellRow(styleData.index) ? page.text(styleData.value) : ""
            selected: styleData.selected
        }
    }

    Rectangle {
        id: bottomBar
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 24 * sf
        color: styles.bottomWidget.colorBarBackground

        BarButtonSelka {
            objectName: "buttonEncDelete"
            anchors { left: parent.left; leftMargin: 20; verticalCenter: parent.verticalCenter }
            text: qsTr("Delete")
            enabled: page.hasSelection && SencTreeModel.availableToModify(tree.currentIndex) && page.isMaster
            onClicked: {
                deleteDialog.title = qsTr("Delete dataset: ") + SencTreeModel.getNameByIndex(tree.currentIndex) + "?"
                deleteDialog.open()
            }
        }
        Text {
            anchors { right: installButton.left; rightMargin: 10 * sf; verticalCenter: parent.verticalCenter }
            text: qsTr("Install:")
            font.family: fontSemiBold.name
            font.pixelSize: 16 * sf
            color: styles.bottomWidget.colorTitleText
        }
        BarButtonSelka {
            id: installButton
            objectName: "buttonEncInstall"
            anchors { right: journalButton.left; rightMargin: 30; verticalCenter: parent.verticalCenter }
            text: qsTr("Chart")
            enabled: page.isMaster
            onClicked: page.setMode(1)
        }
        BarButtonSelka {
            id: journalButton
            objectName: "buttonEncJournal"
            anchors { right: parent.right; rightMargin: 20; verticalCenter: parent.verticalCenter }
            text: qsTr("Installation logbook")
            onClicked: page.setMode(4)
        }
    }

    SimpleDialog {
        id: deleteDialog
        objectName: "encDeleteDialog"
        anchors.centerIn: parent
        applyText: qsTr("Delete")
        onApply: {
            SencTreeModel.deleteDataset(tree.currentIndex)
            tree.selection.clearSelection()
            close()
        }
        onCancel: close()
    }
}
