#include "ManualUpdatesAttributesModel.h"

#include <algorithm>

namespace velmora::ecs::gui {

ManualUpdatesAttributesModel::ManualUpdatesAttributesModel(QObject* parent) : QAbstractListModel(parent) {}

void ManualUpdatesAttributesModel::setAttributesInfo(QList<Description> const& descriptions,
                                                     QList<Attribute> const& attributes)
{
    beginResetModel();
    m_attributes = attributes;
    m_availableDescriptions.clear();
    for (Description const& description : descriptions) {
        bool const carried = std::any_of(attributes.begin(), attributes.end(), [&](Attribute const& a) {
            return a.description.name == description.name;
        });
        if (!carried)
            m_availableDescriptions.append(description);
    }
    endResetModel();
    updateAvailableAttributes();
}

void ManualUpdatesAttributesModel::addNewAttributes(QStringList const& attrNames)
{
    for (QString const& name : attrNames) {
        auto const found = std::find_if(m_availableDescriptions.begin(), m_availableDescriptions.end(),
                                        [&](Description const& d) { return d.name == name; });
        if (found == m_availableDescriptions.end())
            continue;
        beginInsertRows({}, m_attributes.size(), m_attributes.size());
        m_attributes.append(Attribute{*found, found->defaultValue});
        m_availableDescriptions.erase(found);
        endInsertRows();
    }
    updateAvailableAttributes();
}

void ManualUpdatesAttributesModel::setNewValue(QString const& name, int row, QVariant const& newVal)
{
    auto const found = std::find_if(m_attributes.begin(), m_attributes.end(),
                                    [&](Attribute const& a) { return a.description.name == name; });
    if (found == m_attributes.end())
        return;
    if (found->description.isList) {
        QVariantList list = found->value.toList();
        if (row < 0 || row >= list.size())
            return;
        list[row] = newVal;
        found->value = list;
    } else {
        found->value = newVal;
    }
    QModelIndex const changed = index(int(found - m_attributes.begin()));
    emit dataChanged(changed, changed);
}

void ManualUpdatesAttributesModel::updateAvailableAttributes()
{
    m_availableAttributes.clear();
    for (Description const& description : m_availableDescriptions)
        m_availableAttributes.append(description.name);
    m_availableAttributes.sort();
    m_availableAttributes.removeDuplicates();
    emit availableAttributesChanged(m_availableAttributes);
}

int ManualUpdatesAttributesModel::rowCount(QModelIndex const& parent) const
{
    return parent.isValid() ? 0 : m_attributes.size();
}

QVariant ManualUpdatesAttributesModel::data(QModelIndex const& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    Attribute const& attribute = m_attributes[index.row()];
    switch (role) {
    case NameRole:
        return attribute.description.name;
    case ValueRole:
        return attribute.value;
    default:
        return {};
    }
}

QHash<int, QByteArray> ManualUpdatesAttributesModel::roleNames() const
{
    return {{NameRole, "name"}, {ValueRole, "value"}};
}

} // namespace velmora::ecs::gui
