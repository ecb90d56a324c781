#pragma once
// The stand-in chart engine's catalogues: the S-57 object catalogue as gdal-data installs it
// (s57objectclasses.csv: code, object class name, acronym, ...), read once.
//
// Threads: any; immutable once read.

#include <velmora/sdk/ISdk.h>

#include <QString>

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

// The texts of the coded values of AIS targets, as the ITU-R M.1371 tables name them: navigational
// status, ship type (the codes that have a meaning), aid to navigation type, racon, light, health,
// status page and movement direction.
class SimVesselDictionary : public IVesselDictionary {
public:
    SimVesselDictionary();
    bool getValueText(int attributeCode, int value, std::wstring& text) const override;

private:
    std::map<std::pair<int, int>, std::wstring> m_texts;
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
