#pragma once
// The records in which the chart engine's manual-update interface and the module exchange manual
// chart updates and user (mariner) chart objects: object class templates with their attribute
// descriptions, and features with their attributes, geometry and slave objects.
//
// Plain value types: a copy is deep, only a master object's cell is shared between copies.
// Strings are wide strings, one code point per character (QString::fromUcs4 / toUcs4).

#include <QGeoCoordinate>
#include <QVariant>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class IChartCell;
using IChartCellSP = std::shared_ptr<IChartCell>;

namespace MU {

// Value type codes of an attribute; a list attribute holds a QVariantList of such elements.
enum AttributeType : std::int32_t {
    NoValue = 0,
    TextValue = 1,       // QString of at most 50 characters
    ListedValue = 2,     // the integer code of one of the listed values
    NumberValue = 3,
    DateValue = 4,       // "CCYYMMDD"
    IntegerValue = 5,    // a second numeric type, edited as a number
    PeriodicDateValue = 6,   // "CCYYMMDD", "--MMDD" or "--MM"
};

class AttributeBase {
public:
    virtual ~AttributeBase() = default;
    std::int32_t code = 0;   // the engine's attribute code, only copied here
    std::wstring name;       // the key by which attributes are found, and the editors' row label
    std::int32_t type = NoValue;
    bool isList = false;
};

// One attribute of an object class template.
class AttributeDescription : public AttributeBase {
public:
    bool isReadOnly = false;
    bool isMandatory = false;
    std::vector<std::pair<std::wstring, std::int32_t>> listedValues;   // text and code, engine's order
    QVariant defaultValue;
    std::int32_t aux = 0;
};

// One attribute of a feature.
class AttributeObject : public AttributeBase {
public:
    AttributeObject() = default;
    // A new attribute of the description's kind with the description's default value.
    explicit AttributeObject(AttributeDescription const& description)
    {
        code = description.code;
        name = description.name;
        type = description.type;
        isList = description.isList;
        value = description.defaultValue;
    }
    QVariant value;
};

class FeatureTemplateBase {
public:
    std::int64_t code = 0;   // compared with a feature's 32-bit code taken as unsigned
    std::wstring name;
    std::vector<AttributeDescription> initialAttributes;      // a new object starts with these
    std::vector<AttributeDescription> additionalAttributes;   // the operator may add these
};

class SlaveTemplateObject : public FeatureTemplateBase {
public:
    bool isSingle = false;   // at most one slave of this template under a master
};

class MasterTemplateObject : public FeatureTemplateBase {
public:
    std::wstring auxText;
    std::vector<std::int32_t> geometryTypes;   // allowed geometry types; the first is a new object's
    std::vector<SlaveTemplateObject> slaveTemplates;
    std::vector<SlaveTemplateObject> additionalSlaveTemplates;
};

class FeatureBase {
public:
    std::uint32_t code = 0;
    std::wstring name;
    std::vector<AttributeObject> attributes;   // at most one per name, in the editor's row order
    // 0 added, 1 deleted, 2 to 4 changed; 5 in a new record.
    std::int32_t state = 5;
    std::int32_t aux1 = -1;
    std::int32_t id = 0;   // 0 until the engine stores the feature
    std::uint64_t aux2 = 0;
    std::uint64_t aux3 = 0;
};

class SlaveObject : public FeatureBase {
public:
    // A new slave of the template: its code cut to 32 bits, its name, and one attribute per
    // initial description with its default value.
    static SlaveObject createDefaultSlave(SlaveTemplateObject const& slaveTemplate)
    {
        SlaveObject slave;
        slave.code = static_cast<std::uint32_t>(slaveTemplate.code);
        slave.name = slaveTemplate.name;
        for (AttributeDescription const& description : slaveTemplate.initialAttributes)
            slave.attributes.emplace_back(description);
        return slave;
    }
};

// Geometry type codes.
enum GeometryType : std::int32_t { NoGeometry = 0, Point = 1, Line = 3, Area = 4, Circle = 18, Point3D = 100 };

class GeometryObject {
public:
    std::int32_t type = NoGeometry;
    // An area does not repeat its first vertex; a circle holds its centre, a point type its
    // point (the altitude of a point with depth is the depth in metres).
    std::vector<QGeoCoordinate> points;
    double radius = 0;   // circle radius, nautical miles
    double aux = 0;
    std::int32_t depthPointIndex = 0;
};

// A manual chart update or a user-chart object.
class MasterObject : public FeatureBase {
public:
    MasterObject() = default;
    MasterObject(MasterObject const&) = default;
    MasterObject& operator=(MasterObject const&) = default;
    // Strings and lists move, the cell is transferred, numbers and flags are copied: the source
    // is left without attributes, points, slaves or cell.
    MasterObject(MasterObject&& other) noexcept : FeatureBase(other.numbersOnly()) { takeFrom(other); }
    MasterObject& operator=(MasterObject&& other) noexcept
    {
        if (this != &other) {
            FeatureBase::operator=(other.numbersOnly());
            takeFrom(other);
        }
        return *this;
    }

    IChartCellSP cell;
    std::wstring themeName;
    GeometryObject geometry;
    std::vector<SlaveObject> slaves;
    std::int64_t editTime = 0;   // milliseconds since the epoch
    bool visible = false;

private:
    FeatureBase numbersOnly() const
    {
        FeatureBase numbers;
        numbers.code = code;
        numbers.state = state;
        numbers.aux1 = aux1;
        numbers.id = id;
        numbers.aux2 = aux2;
        numbers.aux3 = aux3;
        return numbers;
    }
    void takeFrom(MasterObject& other)
    {
        name = std::exchange(other.name, {});
        attributes = std::exchange(other.attributes, {});
        cell = std::exchange(other.cell, {});
        themeName = std::exchange(other.themeName, {});
        geometry.type = other.geometry.type;
        geometry.points = std::exchange(other.geometry.points, {});
        geometry.radius = other.geometry.radius;
        geometry.aux = other.geometry.aux;
        geometry.depthPointIndex = other.geometry.depthPointIndex;
        slaves = std::exchange(other.slaves, {});
        editTime = other.editTime;
        visible = other.visible;
    }
};

} // namespace MU
