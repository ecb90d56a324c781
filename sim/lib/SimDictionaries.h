#pragma once
// The stand-in chart engine's catalogues: the S-57 object catalogue as gdal-data installs it
// (s57objectclasses.csv: code, object class name, acronym, ...), read once.
//
// Threads: any; immutable once read.

#include <velmora/sdk/ISdk.h>
#include <velmora/sdk/IVesselAttributeDescriptions.h>

#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <string>

namespace sim {

class SimS57Dictionary : public IS57Dictionary {
public:
    // gdal-data's object catalogue.
    static constexpr char kCatalogue[] = "/usr/share/gdal/s57objectclasses.csv";

    // An unreadable file gives an empty catalogue.
    explicit SimS57Dictionary(QString const& path = QString::fromLatin1(kCatalogue));
    bool getObjectName(IChartObject const& object, std::wstring& name) const override;
    std::size_t size() const { return m_names.size(); }

private:
    std::map<int, std::wstring> m_names;
};

// The names and presentation types of the target attributes and the texts of their coded values,
// read once from a readable table (sim/data/vessel_dictionary.txt; its layout is in its head).
class SimVesselDictionary : public IVesselDictionary, public IVesselAttributeDescriptions {
public:
    // The table of the simulated bridge.
    SimVesselDictionary();
    // An unreadable file gives an empty dictionary; a line that does not fit the layout is
    // skipped and told in `errors`.
    explicit SimVesselDictionary(QString const& path);
    bool describeAttribute(int attributeCode, VesselAttributeDescription& description) const override;
    bool getAttributeName(int attributeCode, std::wstring& name) const override;
    bool getValueText(int attributeCode, int value, std::wstring& text) const override;
    // The lines skipped, as "line N: reason".
    QStringList const& errors() const { return m_errors; }

private:
    struct Attribute {
        int presentationType = -1;
        std::wstring name;
    };
    std::map<int, Attribute> m_attributes;
    std::map<std::pair<int, int>, std::wstring> m_texts;
    QStringList m_errors;
};

class SimDictionaries : public IDictionaries {
public:
    explicit SimDictionaries(std::shared_ptr<IS57Dictionary> s57,
                             std::shared_ptr<IVesselDictionary> vessel = std::make_shared<SimVesselDictionary>())
        : m_s57(std::move(s57)), m_vessel(std::move(vessel))
    {
    }
    std::shared_ptr<IS57Dictionary> s57Dictionary() const override { return m_s57; }
    std::shared_ptr<IVesselDictionary> vesselDictionary() const override { return m_vessel; }

private:
    std::shared_ptr<IS57Dictionary> const m_s57;
    std::shared_ptr<IVesselDictionary> const m_vessel;
};

} // namespace sim
