#pragma once
// The shortcuts settings page's table of the shortcut manager: one row per visible action with
// its key and mouse binding; capture, clear, factory reset, export and import of sets.
// GUI thread only; published to QML as "ShortcutsModel".

#include "ShortcutsManager.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QVariantMap>

namespace velmora::ecs::gui {

class ShortcutsModel : public QAbstractTableModel, public IShortcutsManagerCallback {
    Q_OBJECT
public:
    enum Roles { DescriptionRole = Qt::UserRole + 1, KeySequenceRole, MouseButtonsRole };

    // The installation's folder of shortcut sets (below ECS_SYSTEM_ROOT when that is set).
    static constexpr char kSetsFolder[] = "/opt/velmora/orvane/share/shortcuts";
    static QString setsFolder();

    explicit ShortcutsModel(QObject* parent = nullptr);

    Q_INVOKABLE QStringList getListMedia();
    // Absolute path of every set that can be imported -> its name.
    Q_INVOKABLE QVariantMap getListShortcutsOnMedia();
    Q_INVOKABLE bool resetToDefaults();
    // Writes "<mediapath>/<filename>.kbd"; mediapath is a listed medium or empty for the
    // installation's folder, filename a plain set name. A file of that name there stays as it is:
    // the set is written under the next free name ("<filename>_2.kbd", ...).
    Q_INVOKABLE bool exportShortcuts(QString mediapath, QString filename);
    // What the officer reads of the last export: its success with the file written, or its failure
    // (with the reason where he can mend it).
    Q_INVOKABLE QString exportReport() const { return m_exportReport; }
    // Imports one of the sets that getListShortcutsOnMedia lists.
    Q_INVOKABLE bool importShortcuts(QString filename);
    // Why the last import refused its set, as the officer reads it; empty when there is no reason
    // to tell.
    Q_INVOKABLE QString importFailure() const { return m_importFailure; }
    Q_INVOKABLE void capture(int index);
    Q_INVOKABLE bool applyCapture();
    Q_INVOKABLE void cancelCapture();
    Q_INVOKABLE bool dissable(int index);
    Q_INVOKABLE void captureMouse(int index);
    Q_INVOKABLE bool applyCaptureMouse();
    Q_INVOKABLE void cancelCaptureMouse();
    Q_INVOKABLE bool dissableMouseHandler(int index);

    bool initialize(ShortcutsManager* manager);

    int rowCount(QModelIndex const& parent = QModelIndex()) const override;
    int columnCount(QModelIndex const& parent = QModelIndex()) const override;
    QVariant data(QModelIndex const& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    void onShortcutChanged(unsigned long row) override;
    void onCapture(int key, unsigned int modifiers) override;
    void onMouseCapture(int button) override;

signals:
    void resultShortcutCaptureSignal(QString command, QString shortcut);
    void resultMouseCaptureSignal(QString command, QString shortcut);

private:
    // A row index from QML as the manager's row; -1 and other negatives are out of its range.
    static unsigned long managerRow(int index);
    // The folders that sets are exported to and imported from.
    QStringList setFolders();

    ShortcutsManager* m_manager = nullptr;
    int m_captureRow = -1;
    int m_capturedKey = 0;
    unsigned int m_capturedModifiers = 0;
    int m_mouseCaptureRow = -1;
    int m_capturedButton = 0;
    QString m_importFailure;
    QString m_exportReport;
};

} // namespace velmora::ecs::gui
