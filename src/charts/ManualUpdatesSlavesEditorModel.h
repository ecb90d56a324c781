#pragma once
// The slave objects of the master open in the object editor: the slave templates its class
// allows, those from which a slave can still be created (a single template only while none of its
// slaves exists), the slaves created so far and the current one, whose attributes are edited in
// an attribute editor of its own. Slaves reach the engine only with their master: the object
// editor takes getSlavesInfo back when the slave page is saved. Lives on the GUI thread.

#include <velmora/sdk/ManualUpdateRecords.h>

#include <QObject>
#include <QStringList>

#include <vector>

namespace velmora::ecs::gui {

class ManualUpdatesAttributesModel;

class ManualUpdatesSlavesEditorModel : public QObject {
    Q_OBJECT
public:
    struct Slave {
        MU::SlaveTemplateObject templateObject;
        MU::SlaveObject slaveObject;
    };

    explicit ManualUpdatesSlavesEditorModel(QObject* parent = nullptr);

    ManualUpdatesAttributesModel* getSlaveAttributesModel() const { return m_slaveAttributesModel; }

    // Every template becomes available; the slaves without an available matching template are dropped.
    void setSlavesInfo(std::vector<MU::SlaveTemplateObject> const& templates, std::vector<MU::SlaveObject> const& slaves);
    std::vector<MU::SlaveObject> getSlavesInfo() const;
    // Appends a new slave of the first available template of that name.
    void createDefaultSlaveObject(std::wstring const& templateName);
    // Appends the slave under the first available template of its code.
    void createSlaveObject(MU::SlaveObject const& slave);

public slots:
    QStringList listCreatedSlaves();
    QStringList listAvailableSlaves();
    // Stores the attribute editor into the current slave, then loads the slave at ind into it.
    void switchToSlave(int ind);
    void createSlaves(QStringList const& slaveNames);
    // Unsaved edits of the deleted slave are lost; no slave is current afterwards.
    void deleteSlave(int ind);
    void clearModel();
    // Stores the attribute editor into the current slave; none is current afterwards.
    void btnSaveClicked();

signals:
    void listAvailableSlavesChanged();
    void listCreatedSlavesChanged();

private:
    void takeTemplate(std::vector<MU::SlaveTemplateObject>::iterator found, MU::SlaveObject slave);
    void storeCurrentSlave();

    ManualUpdatesAttributesModel* m_slaveAttributesModel = nullptr;
    std::vector<MU::SlaveTemplateObject> m_slaveTemplates;
    std::vector<MU::SlaveTemplateObject> m_availableSlaveTemplates;
    std::vector<Slave> m_slaves;
    int m_currentSlave = -1;
};

} // namespace velmora::ecs::gui
