#pragma once
// A radio-station target: its record as the radio station keeps it, and the chart-engine target
// (type 2) through which the selection and the targets table see it. A UswTarget never keeps
// its record alive: once the station drops the record every query fails.
//
// Threads: the records' fields are guarded by the context's mutex, shared by the station and
// all its UswTarget objects; a query takes it for its own duration.

#include <velmora/bam/IAlertManager.h>
#include <velmora/sdk/ISdk.h>

#include <QCoreApplication>
#include <QGeoCoordinate>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>

class UswTargetInfo {
public:
    UswTargetInfo(std::uint64_t mmsi, QGeoCoordinate position, std::int64_t updateTime)
        : mmsi(mmsi), position(std::move(position)), updateTime(updateTime)
    {
    }
    virtual ~UswTargetInfo() = default;

    bool inDistress() const { return natureOfDistress != -1; }

    std::uint64_t mmsi;
    QGeoCoordinate position;
    double cog = std::numeric_limits<double>::quiet_NaN();      // degrees
    double sog = std::numeric_limits<double>::quiet_NaN();      // knots
    double bearing = std::numeric_limits<double>::quiet_NaN();  // degrees true, from own ship
    double distance = std::numeric_limits<double>::quiet_NaN(); // nautical miles
    std::int32_t natureOfDistress = -1;                         // DSC code 0 to 12; -1 none
    std::int64_t updateTime;                                    // seconds since the epoch
    std::shared_ptr<velmora::bam::IAlertKey> alertKey;
};

class UswTarget : public ITarget {
    Q_DECLARE_TR_FUNCTIONS(UswTarget)
public:
    // What the station shares with its targets: the lock of the records and the operator's
    // selection (empty once the station is gone).
    struct Context {
        std::mutex mutex;
        std::function<std::shared_ptr<ITarget>()> selectedTarget;
    };
    static constexpr int kType = 2;

    UswTarget(std::weak_ptr<UswTargetInfo> info, std::shared_ptr<Context> context)
        : m_info(std::move(info)), m_context(std::move(context))
    {
    }

    bool isEqual(std::shared_ptr<ITarget> const& other) const override;
    int getType() const override { return kType; }
    bool getId(unsigned long& id) const override;
    bool getPosition(QGeoCoordinate& position) const override;
    bool getAttributeValue(int attributeCode, QVariant& value) const override;
    bool resetPastTrack() override { return false; }
    QString getSourceName() const override { return tr("DSC"); }

    // The record, while the station keeps it.
    std::shared_ptr<UswTargetInfo> info() const { return m_info.lock(); }

private:
    std::weak_ptr<UswTargetInfo> m_info;
    std::shared_ptr<Context> m_context;
};
