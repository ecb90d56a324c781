import QtQuick 2.15
import QtQuick.Controls 2.15

// The bar of a page or column that scrolls where the screen is too low for it: shown before it is
// touched whenever there is more below, in the narrow strip kept for it beside the page's values.
// Its handle takes the whole strip: within the style's padding it shrank to a hairline.
ScrollBar {
    // Whether the view goes on beyond its height.
    property bool scrolls: false
    width: 5 * sf
    padding: 0
    policy: scrolls ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
}
