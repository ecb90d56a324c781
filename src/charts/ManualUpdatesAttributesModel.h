#pragma once
// The attributes of the user chart object being edited: one row per attribute the object carries,
// and the names of the attributes its object class still allows to add. Lives on the GUI thread.

#include <QAbstractListModel>
#include <QStringList>
#include <QVariant>

namespace velmora::ecs::gui {

class ManualUpdatesAttributesModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(QStringList availableAttributes READ availableAttributes NOTIFY availableAttributesChanged)
public:
    // What the object class allows for one attribute.
    struct Description {
        QString name;
        bool isList = false;
        QVariant defaultValue;
    };
    struct Attribute {
        Description description;
        QVariant value;
    };
    enum Roles { NameRole = Qt::UserRole + 1, ValueRole };

    explicit ManualUpdatesAttributesModel(QObject* parent = nullptr);

    // Loads the attributes of an object: every description its class allows and the attributes it
    // carries already (those are not available to add).
    void setAttributesInfo(QList<Description> const& descriptions, QList<Attribute> const& attributes);
    QList<Attribute> getAttributeValues() const { return m_attributes; }

    QStringList availableAttributes() const { return m_availableAttributes; }

    int rowCount(QModelIndex const& parent = {}) const override;
    QVariant data(QModelIndex const& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

public slots:
    // Adds the named attributes that are available, with their default values.
    void addNewAttributes(QStringList const& attrNames);
    // Sets the value of an attribute the object carries: for a list value the element at row,
    // otherwise the whole value. An unknown name, or a row outside the list, changes nothing.
    void setNewValue(QString const& name, int row, QVariant const& newVal);

signals:
    void availableAttributesChanged(QStringList availableAttributes);

private:
    void updateAvailableAttributes();

    QList<Description> m_availableDescriptions;
    QList<Attribute> m_attributes;
    QStringList m_availableAttributes;
};

} // namespace velmora::ecs::gui
