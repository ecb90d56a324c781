#pragma once
// One node of the settings menu tree: a menu (its page shows the children as tiles) or a page.
// Every node is a QObject child of its parent node, so QML never takes ownership of one.

#include <QObject>
#include <QString>
#include <QVector>

class SettingsNode : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName)
    Q_PROPERTY(QString source READ source WRITE setSource)
    Q_PROPERTY(QString iconSource READ iconSource WRITE setIconSource)
public:
    SettingsNode(QString id, QString name, QString source, QString iconSource, QObject* parent);

    QString const& id() const { return m_id; }
    QString const& name() const { return m_name; }
    QString const& source() const { return m_source; }
    QString const& iconSource() const { return m_iconSource; }
    void setName(QString const& name);
    void setSource(QString const& source);
    void setIconSource(QString const& iconSource);

    void appendChild(SettingsNode* child) { m_childNodes.append(child); }
    QVector<SettingsNode*> const& childNodes() const { return m_childNodes; }
    Q_INVOKABLE uint getChildrenCount() const { return static_cast<uint>(m_childNodes.size()); }
    // Null for an index beyond the children.
    Q_INVOKABLE SettingsNode* getChild(uint index) const;

private:
    QString m_id;
    QString m_name;
    QString m_source;
    QString m_iconSource;
    QVector<SettingsNode*> m_childNodes;
};
