/*
 * Builds the manual-update class dictionary and the master templates from an S-57 catalogue. The
 * constructor walks the theme table once, filling m_dictionary (theme name to class names) and
 * m_themeOfClass (class code to theme) and skipping acronyms the catalogue lacks. Both maps stay
 * fixed afterwards. A lookup, by theme and class name or by class code, first checks that the
 * class is offered. It then calls build, which gathers attribute descriptions through
 * descriptions() and describe(), and slave templates from kSlaves through slaveTemplates().
 */
#include "SimManualUpdateTemplates.h"

#include <algorithm>

namespace sim {

namespace {

// The name becomes the dictionary key and the value that themeOf returns for each of the theme's
// classes.
struct Theme {
    char const* name;
    QStringList classes;   // acronyms, in the order the dictionary offers them
};

// The stand-in's grouping of the S-57 classes that may be created by hand. The last theme holds
// the classes offered for user charts only.
Theme const kThemes[] = {
    {"Aids to navigation",
     {"BCNCAR", "BCNISD", "BCNLAT", "BCNSAW", "BCNSPP", "BOYCAR", "BOYINB", "BOYISD", "BOYLAT", "BOYSAW",
      "BOYSPP", "LIGHTS", "LITFLT", "LITVES", "DAYMAR", "TOPMAR", "FOGSIG", "RTPBCN", "RADRFL", "LNDMRK"}},
    {"Dangers", {"WRECKS", "OBSTRN", "UWTROC", "MARCUL", "PIPSOL", "CBLSUB"}},
    {"Depths", {"SOUNDG", "DEPCNT", "DEPARE", "DRGARE", "SWPARE"}},
    {"Regulated areas and limits", {"RESARE", "CTNARE", "ACHARE", "ACHBRT", "MIPARE", "DMPGRD", "PRCARE", "FSHFAC"}},
    {"Routes and tracks", {"FAIRWY", "NAVLNE", "RECTRC", "TSSLPT", "TSELNE", "DWRTCL", "RDOCAL", "PILBOP"}},
    {"Razazazs Objects", {"$CSYMB", "$LINES", "$AREAS", "$TEXTS", "NEWOBJ"}},
};

// Slave templates by master class: those offered once each, and further ones with their single flag.
struct Slaves {
    QString master;
    QStringList offered;
    QStringList additional;
    // Passed as isSingle to every additional slave; offered slaves are always built with isSingle
    // false.
    bool additionalSingle;
};
// build looks this table up by master acronym with a linear search. A master class absent here
// gets no slave templates, and a slave acronym the catalogue lacks is skipped.
std::vector<Slaves> const kSlaves = {
    {"BCNCAR", {"TOPMAR"}, {"LIGHTS", "RADRFL"}, false},
    {"BCNLAT", {"TOPMAR"}, {"LIGHTS", "RADRFL"}, false},
    {"BCNSPP", {"TOPMAR"}, {"LIGHTS"}, false},
    {"BOYCAR", {"TOPMAR"}, {"LIGHTS", "RADRFL"}, false},
    {"BOYLAT", {"TOPMAR"}, {"LIGHTS", "RADRFL"}, false},
    {"LNDMRK", {}, {"LIGHTS"}, false},
    {"LIGHTS", {}, {"FOGSIG"}, true},
};

// Acronyms typed as dates whatever their catalogue letter, because describe checks these lists
// before it looks at the letter.
QStringList const kDates = {"DATSTA", "DATEND", "SORDAT", "RECDAT", "SURSTA", "SUREND", "CPDATE", "NMDATE"};
QStringList const kPeriodicDates = {"PERSTA", "PEREND"};
// Classes whose templates also offer Point3D, which is appended after the geometry types taken
// from the primitives.
QStringList const kWithDepth = {"SOUNDG", "WRECKS", "OBSTRN", "UWTROC"};

// Every name handed to the engine records passes through here, so dictionary keys and lookups
// compare as std::wstring.
std::wstring wide(QString const& text)
{
    return text.toStdWString();
}

} // namespace

// m_dictionary[...] creates the theme's entry before any class is checked, so a theme whose
// classes are all missing from the catalogue still appears with an empty list. emplace keeps the
// first theme for a class code if one acronym were listed in two themes.
SimManualUpdateTemplates::SimManualUpdateTemplates(S57Catalogue const& catalogue) : m_catalogue(catalogue)
{
    for (Theme const& theme : kThemes) {
        std::vector<std::wstring>& names = m_dictionary[wide(QString::fromLatin1(theme.name))];
        for (QString const& acronym : theme.classes) {
            if (S57Catalogue::ObjectClass const* objectClass = catalogue.objectClass(acronym)) {
                names.push_back(wide(objectClass->name));
                m_themeOfClass.emplace(std::uint32_t(objectClass->code), wide(QString::fromLatin1(theme.name)));
            }
        }
    }
}

MU::AttributeDescription SimManualUpdateTemplates::describe(S57Catalogue::Attribute const& attribute,
                                                            S57Catalogue::ListedValues const& listed)
{
    MU::AttributeDescription description;
    description.code = attribute.code;
    description.name = wide(attribute.name);
    // Listed values are copied in the catalogue's order as (meaning, code) pairs.
    for (auto const& [meaning, code] : listed)
        description.listedValues.emplace_back(wide(meaning), code);
    char const letter = attribute.type.toLatin1();
    // The acronym lists are tested before the type letter, so a date attribute becomes a date or
    // periodic date whatever letter it carries.
    if (kDates.contains(attribute.acronym)) {
        description.type = MU::DateValue;
        description.defaultValue = QString();
    } else if (kPeriodicDates.contains(attribute.acronym)) {
        description.type = MU::PeriodicDateValue;
        description.defaultValue = QString();
    } else if (letter == 'A' || letter == 'S') {
        description.type = MU::TextValue;
        description.defaultValue = QString();
    } else if (letter == 'E' || letter == 'L') {
        // Unset: the first listed value would make a port-hand buoy conical and white unasked.
        description.type = MU::ListedValue;
        description.isList = letter == 'L';
        description.defaultValue = description.isList ? QVariant(QVariantList{}) : QVariant();
    } else if (letter == 'F') {
        description.type = MU::NumberValue;   // unset: a wreck's sounding is not 0.0 unless said so
    } else if (letter == 'I') {
        description.type = MU::IntegerValue;
    }
    // A letter that no branch matches leaves the type as the description's default; descriptions()
    // keeps only results whose type is not NoValue.
    return description;
}

std::vector<MU::AttributeDescription> SimManualUpdateTemplates::descriptions(QStringList const& acronyms) const
{
    std::vector<MU::AttributeDescription> result;
    for (QString const& acronym : acronyms) {
        S57Catalogue::Attribute const* attribute = m_catalogue.attribute(acronym);
        if (!attribute)
            continue;
        // Attributes the catalogue lacks and those left as NoValue are dropped, so a template may
        // list fewer attributes than the class names.
        MU::AttributeDescription description = describe(*attribute, m_catalogue.listedValues(attribute->code));
        if (description.type != MU::NoValue)
            result.push_back(std::move(description));
    }
    return result;
}

std::vector<MU::SlaveTemplateObject> SimManualUpdateTemplates::slaveTemplates(QStringList const& acronyms,
                                                                              bool single) const
{
    std::vector<MU::SlaveTemplateObject> result;
    for (QString const& acronym : acronyms) {
        S57Catalogue::ObjectClass const* objectClass = m_catalogue.objectClass(acronym);
        if (!objectClass)
            continue;
        MU::SlaveTemplateObject slave;
        slave.code = objectClass->code;
        slave.name = wide(objectClass->name);
        slave.initialAttributes = descriptions(objectClass->attributes);
        slave.additionalAttributes = descriptions(objectClass->otherAttributes);
        slave.isSingle = single;
        result.push_back(std::move(slave));
    }
    return result;
}

std::optional<MU::MasterTemplateObject> SimManualUpdateTemplates::build(S57Catalogue::ObjectClass const& objectClass) const
{
    MU::MasterTemplateObject result;
    result.code = objectClass.code;
    result.name = wide(objectClass.name);
    result.auxText = wide(objectClass.acronym);
    result.initialAttributes = descriptions(objectClass.attributes);
    result.additionalAttributes = descriptions(objectClass.otherAttributes);
    // A class with no primitives listed is offered with all three. For example, a class in
    // kWithDepth listed only as Point gets {Point, Point3D}, and one listed only as Area gets
    // {Area, Circle}.
    QStringList const primitives = objectClass.primitives.isEmpty() ? QStringList{"Point", "Line", "Area"}
                                                                    : objectClass.primitives;
    if (primitives.contains("Point"))
        result.geometryTypes.push_back(MU::Point);
    if (primitives.contains("Line"))
        result.geometryTypes.push_back(MU::Line);
    // An area class also accepts a circle geometry.
    if (primitives.contains("Area"))
        result.geometryTypes.insert(result.geometryTypes.end(), {MU::Area, MU::Circle});
    if (kWithDepth.contains(objectClass.acronym))
        result.geometryTypes.push_back(MU::Point3D);
    auto const slaves = std::find_if(kSlaves.begin(), kSlaves.end(),
                                     [&](Slaves const& s) { return s.master == objectClass.acronym; });
    if (slaves != kSlaves.end()) {
        result.slaveTemplates = slaveTemplates(slaves->offered, false);
        result.additionalSlaveTemplates = slaveTemplates(slaves->additional, slaves->additionalSingle);
    }
    return result;
}

std::optional<MU::MasterTemplateObject> SimManualUpdateTemplates::masterTemplate(std::wstring const& theme,
                                                                                 std::wstring const& className) const
{
    // The class name must first be in the theme's list. Then m_themeOfClass is scanned in code
    // order for a class of that theme whose catalogue name matches, and the first match is built.
    auto const found = m_dictionary.find(theme);
    if (found == m_dictionary.end()
        || std::find(found->second.begin(), found->second.end(), className) == found->second.end())
        return std::nullopt;
    for (auto const& [code, classTheme] : m_themeOfClass) {
        S57Catalogue::ObjectClass const* objectClass = m_catalogue.objectClass(int(code));
        if (classTheme == theme && objectClass && wide(objectClass->name) == className)
            return build(*objectClass);
    }
    return std::nullopt;
}

std::optional<MU::MasterTemplateObject> SimManualUpdateTemplates::masterTemplate(std::uint32_t classCode) const
{
    // Only classes the constructor placed in a theme have templates; any other catalogue code
    // gives none.
    if (!m_themeOfClass.count(classCode))
        return std::nullopt;
    S57Catalogue::ObjectClass const* objectClass = m_catalogue.objectClass(int(classCode));
    return objectClass ? build(*objectClass) : std::nullopt;
}

std::wstring SimManualUpdateTemplates::themeOf(std::uint32_t classCode) const
{
    auto const found = m_themeOfClass.find(classCode);
    return found == m_themeOfClass.end() ? std::wstring() : found->second;
}

} // namespace sim
