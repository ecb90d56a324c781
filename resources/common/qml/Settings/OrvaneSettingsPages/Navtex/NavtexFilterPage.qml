import QtQuick 2.15
import QtQuick.Controls 2.15 as QQC2
import "qrc:/common/qml/Components"

// The NAVTEX reception filters: per frequency, the stations and the message types received.
// Every tick is saved at once; choosing a frequency shows its filter. Without "NavtexModel" the
// page shows empty boxes.
Flickable {
    id: page
    // A panel at its lowest shows a part of the page: it scrolls, and the bar shows there is more.
    QQC2.ScrollBar.vertical: QQC2.ScrollBar { policy: size < 1 ? QQC2.ScrollBar.AlwaysOn : QQC2.ScrollBar.AsNeeded }
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    contentWidth: width
    contentHeight: filters.y + filters.height + 10 * sf
    readonly property var navtex: typeof NavtexModel !== "undefined" ? NavtexModel : null
    readonly property var subjectLabels: [
        qsTr("Navigational warnings (A)"), qsTr("Meteorological warnings (B)"), qsTr("Ice reports (C)"),
        qsTr("Search and rescue information, etc (D)"), qsTr("Meteorological forecasts (E)"),
        qsTr("Pilot and VTS service messages (F)"), qsTr("AIS service messages (G)"), qsTr("LORAN messages (H)"),
        qsTr("Currently not used (I)"), qsTr("GNSS messages regarding PRN status (J)"),
        qsTr("Other aid messages (K)"), qsTr("Other navigational warnings (L)")]

    function letter(index) { return String.fromCharCode(65 + index) }
    // The ticked letters in grid and list order.
    function tickedLetters(boxes) {
        var letters = ""
        for (var i = 0; i < boxes.count; ++i)
            if (boxes.itemAt(i).checked)
                letters += letter(i)
        return letters
    }
    function save() {
        if (navtex)
            navtex.setFilters(frequency.currentIndex, tickedLetters(stations), tickedLetters(subjects))
    }
    function load() {
        if (!navtex || stations.count < 24 || subjects.count < 12)
            return
        var filter = navtex.getFilters(frequency.currentIndex)
        if (!filter || filter.length !== 2)
            return
        for (var i = 0; i < stations.count; ++i)
            stations.itemAt(i).checked = filter[0].indexOf(letter(i)) >= 0
        for (var j = 0; j < subjects.count; ++j)
            subjects.itemAt(j).checked = filter[1].indexOf(letter(j)) >= 0
    }

    Component.onCompleted: load()

    component Caption: LabelSelka {
        font.family: fontSemiBold.name
        font.pixelSize: 16 * sf
    }

    Column {
        id: filters
        x: 20 * sf
        y: 10 * sf
        spacing: 12 * sf

        Row {
            spacing: 10 * sf
            Caption { text: qsTr("Frequency:"); anchors.verticalCenter: parent.verticalCenter }
            ComboBoxSelka {
                id: frequency
                objectName: "navtexFrequency"
                width: 160 * sf
                autoWidth: false
                model: page.navtex ? page.navtex.frequencies() : []
                onCurrentIndexChanged: page.load()
            }
        }

        Caption { text: qsTr("Station id:") }
        Grid {
            columns: 6
            rows: 4
            columnSpacing: 24 * sf
            rowSpacing: 8 * sf
            Repeater {
                id: stations
                model: 24
                NavtexCheckbox {
                    letter: page.letter(index)
                    onClicked: page.save()
                }
            }
        }

        Caption { text: qsTr("Message type:") }
        Column {
            spacing: 6 * sf
            Repeater {
                id: subjects
                model: page.subjectLabels.length
                CheckBoxSelka {
                    objectName: "subject" + page.letter(index)
                    text: page.subjectLabels[index]
                    onClicked: page.save()
                }
            }
        }
    }
}
