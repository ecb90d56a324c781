#include "ManualUpdatesAttributesModel.h"

#include <algorithm>

namespace velmora::ecs::gui {

namespace {

template <typename List>
auto findDescription(List& descriptions, std::wstring const& name)
{
    return std::find_if(descriptions.begin(), descriptions.end(),
                        [&](MU::AttributeDescription const& description) { return description.name == name; });
}

} // namespace

ManualUpdatesAttributesModel::ManualUpdatesAttributesModel(QObject* parent) : QAbstractListModel(parent) {}

QString ManualUpdatesAttributesModel::typeText(std::int32_t type)
{
    switch (type) {
    case MU::TextValue: return QStringLiteral("Text");
    case MU::ListedValue: return QStringLiteral("Combobox");
    case MU::NumberValue:
    case MU::IntegerValue: return QStringLiteral("Number");
    case MU::DateValue: return QStringLiteral("Date");
    case MU::PeriodicDateValue: return QStringLiteral("PerDate");
    default: return {};
    }
}

void ManualUpdatesAttributesModel::createAttribute(MU::AttributeDescription description, MU::AttributeObject const& object)
{
    createAttribute(std::move(description));
    m_attributes.back().object.value = object.value;
}

void ManualUpdatesAttributesModel::createAttribute(MU::AttributeDescription description)
{
    auto const available = findDescription(m_availableDescriptions, description.name);
    if (available != m_availableDescriptions.end())
        m_availableDescriptions.erase(available);
    MU::AttributeObject object(description);
    m_attributes.push_back({std::move(description), std::move(object)});
}

void ManualUpdatesAttributesModel::setAttributesInfo(std::vector<MU::AttributeDescription> const& descriptions,
                                                     std::vector<MU::AttributeObject> const& objects)
{
    beginResetModel();
    m_allDescriptions = descriptions;
    m_availableDescriptions = descriptions;
    m_attributes.clear();
    for (MU::AttributeObject const& object : objects) {
        auto const found = findDescription(m_availableDescriptions, object.name);
        if (found != m_availableDescriptions.end())
            createAttribute(*found, object);
    }
    endResetModel();
    setAvailableAttributes(m_availableDescriptions);
}

std::vector<MU::AttributeObject> ManualUpdatesAttributesModel::getAttributeValues() const
{
    std::vector<MU::AttributeObject> values;
    for (Attribute const& attribute : m_attributes)
        values.push_back(attribute.object);
    return values;
}

void ManualUpdatesAttributesModel::setAvailableAttributes(std::vector<MU::AttributeDescription> const& descriptions)
{
    m_availableAttributes.clear();
    for (MU::AttributeDescription const& description : descriptions)
        m_availableAttributes.append(QString::fromStdWString(description.name));
    m_availableAttributes.sort();
    m_availableAttributes.removeDuplicates();
    emit availableAttributesChanged(m_availableAttributes);
}

void ManualUpdatesAttributesModel::addNewAttributes(QStringList const& attrNames)
{
    for (QString const& name : attrNames) {
        auto const found = findDescription(m_availableDescriptions, name.toStdWString());
        if (found == m_availableDescriptions.end())
            continue;
        int const row = int(m_attributes.size());
        beginInsertRows({}, row, row);
        createAttribute(*found);
        endInsertRows();
    }
    setAvailableAttributes(m_availableDescriptions);
}

int ManualUpdatesAttributesModel::rowOf(QString const& name) const
{
    std::wstring const wide = name.toStdWString();
    auto const found = std::find_if(m_attributes.begin(), m_attributes.end(),
                                    [&](Attribute const& attribute) { return attribute.object.name == wide; });
    return found == m_attributes.end() ? -1 : int(found - m_attributes.begin());
}

void ManualUpdatesAttributesModel::rowChanged(int row)
{
    QModelIndex const changed = index(row);
    emit dataChanged(changed, changed);
}

void ManualUpdatesAttributesModel::removeAttribute(QString const& name)
{
    int const row = rowOf(name);
    if (row < 0)
        return;
    beginRemoveRows({}, row, row);
    m_attributes.erase(m_attributes.begin() + row);
    endRemoveRows();
    auto const description = findDescription(m_allDescriptions, name.toStdWString());
    if (description != m_allDescriptions.end())
        m_availableDescriptions.push_back(*description);
    setAvailableAttributes(m_availableDescriptions);
}

void ManualUpdatesAttributesModel::addValue(QString const& name)
{
    int const row = rowOf(name);
    if (row < 0 || m_attributes[row].description.listedValues.empty())
        return;
    Attribute& attribute = m_attributes[row];
    QVariantList list = attribute.object.value.toList();
    list.append(attribute.description.listedValues.front().second);
    attribute.object.value = list;
    rowChanged(row);
}

void ManualUpdatesAttributesModel::removeValue(QString const& name, int row)
{
    int const attributeRow = rowOf(name);
    if (attributeRow < 0 || !m_attributes[attributeRow].description.isList)
        return;
    Attribute& attribute = m_attributes[attributeRow];
    QVariantList list = attribute.object.value.toList();
    if (row < 0 || row >= list.size())
        return;
    list.removeAt(row);
    attribute.object.value = list;
    rowChanged(attributeRow);
}

void ManualUpdatesAttributesModel::setNewValue(QString const& name, int row, QVariant const& newVal)
{
    int const attributeRow = rowOf(name);
    if (attributeRow < 0)
        return;
    Attribute& attribute = m_attributes[attributeRow];
    if (attribute.description.isList) {
        QVariantList list = attribute.object.value.toList();
        // The calendar and the periodic-date picker write the first element: on an empty list
        // it becomes the first element instead of being lost.
        bool const picked = attribute.description.type == MU::DateValue
            || attribute.description.type == MU::PeriodicDateValue;
        if (picked && list.isEmpty() && row == 0)
            list.append(QVariant());
        if (row < 0 || row >= list.size())
            return;
        list[row] = newVal;
        attribute.object.value = list;
    } else {
        // The page's blank choice (a script null) takes the value back to unset.
        attribute.object.value = newVal.isNull() ? QVariant() : newVal;
    }
    rowChanged(attributeRow);
}

int ManualUpdatesAttributesModel::rowCount(QModelIndex const& parent) const
{
    return parent.isValid() ? 0 : int(m_attributes.size());
}

QVariant ManualUpdatesAttributesModel::data(QModelIndex const& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    Attribute const& attribute = m_attributes[std::size_t(index.row())];
    MU::AttributeDescription const& description = attribute.description;
    switch (role) {
    case AttrNameRole:
        return QString::fromStdWString(attribute.object.name);
    case ReadOnlyRole:
        return description.isReadOnly;
    case IsMandotaryRole:
        return description.isMandatory;
    case TypeRole:
        return typeText(description.type);
    case AvailableDataRole: {
        QVariantMap listed;
        for (auto const& [text, code] : description.listedValues)
            listed.insert(QString::fromStdWString(text), code);
        return listed;
    }
    case ListedRole:
        return attribute.object.isList;
    case DataRole:
        return attribute.object.isList ? attribute.object.value.toList() : QVariantList{attribute.object.value};
    default:
        return {};
    }
}

QHash<int, QByteArray> ManualUpdatesAttributesModel::roleNames() const
{
    static QHash<int, QByteArray> const names{
        {AttrNameRole, "AttrNameRole"}, {ReadOnlyRole, "ReadOnlyRole"},     {IsMandotaryRole, "IsMandotaryRole"},
        {TypeRole, "TypeRole"},         {AvailableDataRole, "AvailableDataRole"}, {ListedRole, "ListedRole"},
        {DataRole, "DataRole"},
    };
    return names;
}

} // namespace velmora::ecs::gui
