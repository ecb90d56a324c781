import QtQuick 2.15

// Number entry that keeps its value between `from` and `to`.
SpinBoxCore {
    loop: false
}
