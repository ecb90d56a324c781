#pragma once
// The object class dictionary and templates of the stand-in chart engine's manual updates, built
// from gdal-data's S-57 catalogue: the classes are grouped into themes by the table in the .cpp
// file, and the theme "Razazazs Objects" holds the cartographic classes offered for user charts
// only. Immutable once built; any thread.

#include "SimS57Catalogue.h"

#include <velmora/sdk/ManualUpdateRecords.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sim {

class SimManualUpdateTemplates {
public:
    using Dictionary = std::map<std::wstring, std::vector<std::wstring>>;

    explicit SimManualUpdateTemplates(S57Catalogue const& catalogue = S57Catalogue::instance());

    // Theme to class names; a class the catalogue lacks is left out of its theme.
    Dictionary const& dictionary() const { return m_dictionary; }
    // The template of a class of a theme, or of a class code; none for a class not offered.
    std::optional<MU::MasterTemplateObject> masterTemplate(std::wstring const& theme,
                                                           std::wstring const& className) const;
    std::optional<MU::MasterTemplateObject> masterTemplate(std::uint32_t classCode) const;
    // The theme a class code is offered in; empty for none.
    std::wstring themeOf(std::uint32_t classCode) const;

    // Type code by S-57 attribute type letter and acronym: A and S text, E enumerated, L a list
    // of listed values, F number, I the second number type; the validity dates are dates and the
    // periodic dates periodic dates. 0 for a letter the engine does not edit.
    static MU::AttributeDescription describe(S57Catalogue::Attribute const& attribute,
                                             S57Catalogue::ListedValues const& listed);

private:
    std::optional<MU::MasterTemplateObject> build(S57Catalogue::ObjectClass const& objectClass) const;
    std::vector<MU::AttributeDescription> descriptions(QStringList const& acronyms) const;
    std::vector<MU::SlaveTemplateObject> slaveTemplates(QStringList const& acronyms, bool single) const;

    S57Catalogue const& m_catalogue;
    Dictionary m_dictionary;
    std::map<std::uint32_t, std::wstring> m_themeOfClass;
};

} // namespace sim
