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

class SimDictionaries : public IDictionaries {
public:
    explicit SimDictionaries(std::shared_ptr<IS57Dictionary> s57) : m_s57(std::move(s57)) {}
    std::shared_ptr<IS57Dictionary> s57Dictionary() const override { return m_s57; }

private:
    std::shared_ptr<IS57Dictionary> const m_s57;
};

} // namespace sim
