#pragma once
// The settings menu tree and the node on screen, published to QML as "SettingsModel". The tree is
// built once by initialize() and never changes; the view loads the current node's page and
// reloads it on every currentNodeChanged. Lives on the GUI thread.

#include "core/App.h"

#include <QObject>
#include <QString>

class SettingsNode;

namespace velmora::ecs::gui {

class SettingsModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool btnBackIsVisible READ btnBackIsVisible WRITE setBtnBackIsVisible NOTIFY btnBackIsVisibleChanged)
public:
    static constexpr char kMenuPage[] = "qrc:/common/qml/Settings/SettingsMenu.qml";

    explicit SettingsModel(QObject* parent);
    ~SettingsModel() override;

    // Builds the tree for the application type that the application object holds.
    bool initialize();
    // Builds the tree for the given application type; the root becomes current.
    bool initialize(App::ApplicationType type);

    Q_INVOKABLE SettingsNode* getCurrentNode() const { return m_currentNode; }
    Q_INVOKABLE SettingsNode* getRootNode() const { return m_rootNode; }
    Q_INVOKABLE void changeNode(QString const& id);
    Q_INVOKABLE void changeNode(SettingsNode* node);
    Q_INVOKABLE void goBack();
    Q_INVOKABLE void goStart();

    bool btnBackIsVisible() const { return m_btnBackIsVisible; }
    void setBtnBackIsVisible(bool visible);

signals:
    void currentNodeChanged();
    // A short notice for the settings view's information strip; emitted by pages and the log export.
    void showInfo(QString info);
    void btnBackIsVisibleChanged();

private:
    SettingsNode* m_currentNode = nullptr;
    SettingsNode* m_rootNode = nullptr;
    bool m_btnBackIsVisible = false;
};

} // namespace velmora::ecs::gui
