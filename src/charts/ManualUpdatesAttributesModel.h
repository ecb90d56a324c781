#pragma once
// The attribute table of one feature while it is edited (a master object in the object editor,
// the current slave in the slave editor): one row per attribute the feature has, the
// descriptions of its template split into those a row uses and those still available to add,
// and the editing of values, list elements included. It never talks to the chart engine: its
// owner loads it with setAttributesInfo and reads it back with getAttributeValues. Names are
// compared exactly. Lives on the GUI thread.

#include <velmora/sdk/ManualUpdateRecords.h>

#include <QAbstractListModel>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace velmora::ecs::gui {

class ManualUpdatesAttributesModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(QStringList availableAttributes READ availableAttributes NOTIFY availableAttributesChanged)
public:
    struct Attribute {
        MU::AttributeDescription description;
        MU::AttributeObject object;
    };
    enum Roles {
        AttrNameRole = 257,
        ReadOnlyRole,
        IsMandotaryRole,
        TypeRole,
        AvailableDataRole,
        ListedRole,
        DataRole,
    };

    explicit ManualUpdatesAttributesModel(QObject* parent = nullptr);

    // Every description of the template and the feature's attributes: an attribute whose name no
    // available description has (unknown, or a second one of a name) is dropped.
    void setAttributesInfo(std::vector<MU::AttributeDescription> const& descriptions,
                           std::vector<MU::AttributeObject> const& objects);
    std::vector<MU::AttributeObject> getAttributeValues() const;
    // Publishes the names of the descriptions, sorted and without duplicates.
    void setAvailableAttributes(std::vector<MU::AttributeDescription> const& descriptions);
    // Appends a row of the description, with the object's value or the default value.
    void createAttribute(MU::AttributeDescription description, MU::AttributeObject const& object);
    void createAttribute(MU::AttributeDescription description);

    QStringList availableAttributes() const { return m_availableAttributes; }
    // The text under which a value type is edited: "Text", "Combobox", "Number", "Date",
    // "PerDate", or an empty text for a type without an editor.
    static QString typeText(std::int32_t type);

    int rowCount(QModelIndex const& parent = {}) const override;
    QVariant data(QModelIndex const& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

public slots:
    // Adds a row, with the default value, per available name.
    void addNewAttributes(QStringList const& attrNames);
    // Mandatory ones too: only the views hide the action.
    void removeAttribute(QString const& name);
    // Appends the first listed value's code to the attribute's list.
    void addValue(QString const& name);
    void removeValue(QString const& name, int row);
    // For a list attribute the element at row (inside the list only; a date or periodic date at
    // row 0 of an empty list becomes its first element), otherwise the whole value.
    void setNewValue(QString const& name, int row, QVariant const& newVal);

signals:
    void availableAttributesChanged(QStringList availableAttributes);

private:
    int rowOf(QString const& name) const;
    void rowChanged(int row);

    QStringList m_availableAttributes;
    std::vector<MU::AttributeDescription> m_allDescriptions;
    std::vector<MU::AttributeDescription> m_availableDescriptions;
    std::vector<Attribute> m_attributes;
};

} // namespace velmora::ecs::gui
