import QtQuick 2.15

// A waypoint's longitude in the planning table; as the latitude, east or west.
RoutesLatEdit {
    isLongitude: true
    role: "lonRole"
}
