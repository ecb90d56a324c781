#pragma once
// A chart cell of the tests with chosen name, attributes and kind; a null name and a missing
// attribute cannot be read. Never outdated, no title, no updates.

#include <velmora/sdk/ISdk.h>

#include <QString>
#include <QVariant>

#include <map>

namespace testsupport {

class FakeChartCell : public IChartCell {
public:
    FakeChartCell(QString name, std::map<int, QVariant> attributes, int kind = 0)
        : m_name(std::move(name)), m_attributes(std::move(attributes)), m_kind(kind)
    {
    }
    bool getName(QString& name) const override
    {
        if (m_name.isNull())
            return false;
        name = m_name;
        return true;
    }
    bool getTitle(QString&) const override { return false; }
    bool getAttributeValue(int code, QVariant& value) const override
    {
        auto const found = m_attributes.find(code);
        if (found == m_attributes.end())
            return false;
        value = found->second;
        return true;
    }
    bool isOutdated(bool& outdated) const override
    {
        outdated = false;
        return true;
    }
    int kind() const override { return m_kind; }
    // The same cell: the same name (a cell without a name equals none).
    bool isEqual(IChartCell const& other) const override
    {
        QString otherName;
        return !m_name.isNull() && other.getName(otherName) && otherName == m_name;
    }
    // The dataset name is attribute -1 of the map; the status at any time attribute -2.
    bool getDataSetName(QString& name) const override
    {
        QVariant value;
        if (!getAttributeValue(kDataSetName, value))
            return false;
        name = value.toString();
        return true;
    }
    bool getStatus(qint64, int& status) const override
    {
        QVariant value;
        if (!getAttributeValue(kStatus, value))
            return false;
        status = value.toInt();
        return true;
    }
    // Drawn unless attribute -3 is false; a failing query when it is not a bool.
    bool isDrawn(bool& drawn) const override
    {
        QVariant value;
        if (!getAttributeValue(kDrawn, value)) {
            drawn = true;
            return true;
        }
        if (value.type() != QVariant::Bool)
            return false;
        drawn = value.toBool();
        return true;
    }
    bool getUpdateHistory(qint64, qint64, std::vector<DatasetUpdateInfo>& updates) const override
    {
        updates.clear();
        return true;
    }
    static constexpr int kDataSetName = -1;
    static constexpr int kStatus = -2;
    static constexpr int kDrawn = -3;

private:
    QString m_name;
    std::map<int, QVariant> m_attributes;
    int m_kind;
};

} // namespace testsupport
