import QtQuick 2.15

// Settings page whose controls come with their subsystem; until then the settings view shows
// only its title.
Item {
}
