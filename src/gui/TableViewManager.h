#pragma once
// Column widths of the tables, remembered per table and per user in
// "<user folder>/TableViewConfig/<table identifier>.json". Called from QML on the GUI thread through
// the context property "TableViewManager"; files are read and written synchronously (a few hundred bytes).

#include <QObject>
#include <QString>
#include <QVector>

#include <functional>

namespace velmora::ecs::gui {

class TableViewManager : public QObject {
    Q_OBJECT
public:
    // Gives the current user's folder (with a trailing separator). An empty function stands for a
    // missing settings owner: nothing is read or written then.
    using UserFolder = std::function<QString()>;

    static QString const kTableViewSettingsFolder;

    // With the current user's folder of the application's settings owner.
    explicit TableViewManager(QObject* parent);
    TableViewManager(QObject* parent, UserFolder userFolder);

    // The stored widths, or an empty vector when there are none or they cannot be read.
    Q_INVOKABLE QVector<int> getColumnsWidth(QString const& tableIdentifier) const;
    // Replaces the stored widths of the table.
    Q_INVOKABLE void setColumnsWidth(QString const& tableIdentifier, QVector<int> const& vec);

private:
    // The widths folder, or an empty text when widths cannot be stored.
    QString folderPath() const;
    static bool isUsableIdentifier(QString const& tableIdentifier);

    UserFolder m_userFolder;
};

} // namespace velmora::ecs::gui
