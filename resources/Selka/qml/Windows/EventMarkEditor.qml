import QtQuick 2.15
import "qrc:/common/qml/SDKControlElements"

// The event mark editor over the chart, made when a mark is first edited.
OperationalMarkEdit {
    z: 10
}
