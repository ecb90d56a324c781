#pragma once

namespace velmora::ecs {

// Registers the resource sets "common" and then "Selka", and the QML value types below; safe to
// call more than once.
void registerResources();

// Registers the value types that C++ hands to QML (QGeoCoordinate) before any QML engine exists;
// safe to call more than once.
//
// Qt 5.15 gives the metatype id of a freed QML component type to the next type registered, while
// its value-type lookup keeps the answer it cached for the old id ("not a value type"). A type
// first registered after views were torn down would then stay unreadable in QML for the life of
// the process ("TypeError: Type QGeoCoordinate is not a value type"): registered first, it gets an
// id no component ever had.
void registerQmlValueTypes();

} // namespace velmora::ecs
