#pragma once
// The chart engine's descriptions of the target attributes: name and presentation type. Its
// vessel dictionary (`IDictionaries::vesselDictionary`) offers them beside the texts of the coded
// values; callers reach them by casting the dictionary to this interface.

#include <QVariant>

#include <string>

// How the engine describes a target attribute.
struct VesselAttributeDescription {
    int code = 0;
    QVariant value;
    // How a value is shown: 0 course, 1 speed (knots), 2 rate of turn, 3 short distance
    // (metres), 4 distance (nautical miles); -1 when the engine sets none.
    int presentationType = -1;
};

class IVesselAttributeDescriptions {
public:
    virtual ~IVesselAttributeDescriptions() = default;
    // Fills the description of the attribute; false when the code is unknown.
    virtual bool describeAttribute(int attributeCode, VesselAttributeDescription& description) const = 0;
    // False when the engine has no name for the attribute.
    virtual bool getAttributeName(int attributeCode, std::wstring& name) const = 0;
};
