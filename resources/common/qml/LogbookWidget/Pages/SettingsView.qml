import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Controls 1.4 as Controls1
import "qrc:/common/qml/Components"
import "qrc:/common/qml/Components/ComponentStyle"
import "../Components"
import "qrc:/common/js/OutsideText.js" as OutsideText

// The settings history: 43 rows, one column per settings record of the current page. The model's
// columns are roles that change with the page, so the table is built anew on resetTable.
LogbookTablePage {
    id: page
    objectName: "SettingsViewPage"
    title: qsTr("Settings log")
    model: typeof LogbookSettingsModel !== "undefined" ? LogbookSettingsModel : null
    tableIsSplitOnPages: true
    busy: model ? model.isBusy() : false
    property real titleColumnWidth: 300 * sf // kept while the page stays loaded
    // The names column grows to the longest name shown, so that none is cut while the table has room.
    function fitTitle(width) {
        if (width > titleColumnWidth)
            titleColumnWidth = width
    }
    readonly property int listRowFirst: 11
    readonly property int listRowLast: 12

    function rebuildTable() {
        tableLoader.sourceComponent = undefined
        tableLoader.sourceComponent = tableComponent
    }

    Connections {
        target: page.model
        ignoreUnknownSignals: true
        function onResetTable() { page.rebuildTable() }
    }

    Loader {
        id: tableLoader
        anchors.fill: parent
        sourceComponent: tableComponent
    }

    Component {
        id: columnComponent
        Controls1.TableViewColumn { movable: false }
    }

    Component {
        id: tableComponent
        Controls1.TableView {
            id: table
            objectName: "LogbookSettingsTable"
            model: page.model
            frameVisible: false
            style: TableViewSelkaStyle { headerHeight: 54 * sf }
            // The first row below the column titles, whenever the titles change height.
            TableStartKeeper { table: table }

            Component.onCompleted: {
                if (!page.model)
                    return
                var count = page.model.columnCount()
                for (var i = 0; i < count; ++i) {
                    var column = columnComponent.createObject(table, {
                        role: "value" + i, title: page.model.getColumnTitle(i),
                        width: i === 0 ? page.titleColumnWidth : 100 * sf })
                    table.addColumn(column)
                }
                if (count > 0)
                    table.getColumn(0).widthChanged.connect(function() {
                        page.titleColumnWidth = table.getColumn(0).width
                    })
            }

            // Goes with the table: a table the loader has replaced no longer hears the page.
            property Connections titleWidthWatch: Connections {
                target: page
                function onTitleColumnWidthChanged() {
                    if (table.columnCount > 0 && table.getColumn(0).width < page.titleColumnWidth)
                        table.getColumn(0).width = page.titleColumnWidth
                }
            }

            rowDelegate: Rectangle {
                height: 30 * sf
                color: styleData.selected ? styles.tableWidget.colorRowBackgroundHighlighted
                                          : styleData.alternate ? styles.tableWidget.colorRowBackgroundSecond
                                                                : styles.tableWidget.colorRowBackgroundFirst
            }
            itemDelegate: Item {
                readonly property bool isList: styleData.column > 0 && styleData.row >= page.listRowFirst
                                               && styleData.row <= page.listRowLast
                Text {
                    anchors.fill: parent
                    anchors.leftMargin: styleData.column === 0 ? 3 : 0
                    visible: !parent.isList
                    text: typeof styleData.value === "string" ? OutsideText.shown(styleData.value) : ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    verticalAlignment: Text.AlignVCenter
                    font.family: fontSemiBold.name
                    font.pixelSize: 14 * sf
                    color: styleData.selected ? styles.tableWidget.colorTextHighlighted : styles.tableWidget.colorText
                    onImplicitWidthChanged: if (styleData.column === 0) page.fitTitle(implicitWidth + 6)
                    Component.onCompleted: if (styleData.column === 0) page.fitTitle(implicitWidth + 6)
                }
                ComboBoxSelka {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 2
                    autoWidth: false
                    visible: parent.isList
                    model: parent.isList ? (Array.isArray(styleData.value) ? styleData.value : [styleData.value]) : []
                    onActivated: currentIndex = 0 // the list is for reading
                }
                Rectangle {
                    anchors.right: parent.right
                    width: 1
                    height: parent.height
                    color: "black"
                }
                HoverHandler { id: cellHover; enabled: styleData.column === 0 }
                ToolTip {
                    readonly property string tip: styleData.column === 0 && page.model ? page.model.getTooltip(styleData.row) : ""
                    text: tip
                    visible: cellHover.hovered && TooltipControllerObj.enabled && tip !== ""
                    delay: Qt.styleHints.mousePressAndHoldInterval
                }
            }
        }
    }
}
