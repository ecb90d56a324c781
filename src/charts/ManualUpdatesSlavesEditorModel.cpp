/*
 * Keeps the slave objects of one master object, each paired with the template that serves it, and
 * lends one attribute editor to whichever slave is current. setSlavesInfo loads the full template
 * list and the existing slaves, and createSlaves adds default slaves by template name.
 * switchToSlave, deleteSlave and btnSaveClicked move edits between that editor and the current
 * slave, and getSlavesInfo reads the slaves back in creation order. A template marked single
 * leaves the available list once a slave uses it and returns when that slave is deleted, while the
 * full list stays unchanged for lookups.
 */
#include "ManualUpdatesSlavesEditorModel.h"

#include "ManualUpdatesAttributesModel.h"

#include <algorithm>

namespace velmora::ecs::gui {

namespace {

// A template serves a slave whose code, taken as unsigned, is the template's code.
bool serves(MU::SlaveTemplateObject const& slaveTemplate, MU::SlaveObject const& slave)
{
    // Matching goes by code alone, so among templates sharing a code the first one in the list
    // wins.
    return slaveTemplate.code == std::int64_t(slave.code);
}

QStringList names(std::vector<MU::SlaveTemplateObject> const& templates)
{
    QStringList result;
    for (MU::SlaveTemplateObject const& slaveTemplate : templates)
        result << QString::fromStdWString(slaveTemplate.name);
    return result;
}

} // namespace

ManualUpdatesSlavesEditorModel::ManualUpdatesSlavesEditorModel(QObject* parent)
    : QObject(parent), m_slaveAttributesModel(new ManualUpdatesAttributesModel(this))
{
}

void ManualUpdatesSlavesEditorModel::setSlavesInfo(std::vector<MU::SlaveTemplateObject> const& templates,
                                                   std::vector<MU::SlaveObject> const& slaves)
{
    // The full list stays fixed for deleteSlave's lookups, while the available copy shrinks as
    // single templates are taken.
    m_slaveTemplates = templates;
    m_availableSlaveTemplates = templates;
    // Existing slaves go through the same matching as new ones: a slave with no available
    // template, or a second slave of a single template, is dropped without notice.
    m_slaves.clear();
    for (MU::SlaveObject const& slave : slaves)
        createSlaveObject(slave);
    emit listAvailableSlavesChanged();
    emit listCreatedSlavesChanged();
}

std::vector<MU::SlaveObject> ManualUpdatesSlavesEditorModel::getSlavesInfo() const
{
    std::vector<MU::SlaveObject> result;
    for (Slave const& slave : m_slaves)
        result.push_back(slave.slaveObject);
    return result;
}

void ManualUpdatesSlavesEditorModel::takeTemplate(std::vector<MU::SlaveTemplateObject>::iterator found,
                                                  MU::SlaveObject slave)
{
    // The pair copies the template before the erase below, which invalidates found.
    m_slaves.push_back({*found, std::move(slave)});
    if (found->isSingle)
        m_availableSlaveTemplates.erase(found);
}

void ManualUpdatesSlavesEditorModel::createSlaveObject(MU::SlaveObject const& slave)
{
    auto const found = std::find_if(m_availableSlaveTemplates.begin(), m_availableSlaveTemplates.end(),
                                    [&](MU::SlaveTemplateObject const& t) { return serves(t, slave); });
    if (found != m_availableSlaveTemplates.end())
        takeTemplate(found, slave);
}

void ManualUpdatesSlavesEditorModel::createDefaultSlaveObject(std::wstring const& templateName)
{
    auto const found = std::find_if(m_availableSlaveTemplates.begin(), m_availableSlaveTemplates.end(),
                                    [&](MU::SlaveTemplateObject const& t) { return t.name == templateName; });
    // An unknown name, or the name of a single template already taken, adds nothing.
    if (found != m_availableSlaveTemplates.end())
        takeTemplate(found, MU::SlaveObject::createDefaultSlave(*found));
}

void ManualUpdatesSlavesEditorModel::createSlaves(QStringList const& slaveNames)
{
    for (QString const& name : slaveNames)
        createDefaultSlaveObject(name.toStdWString());
    // Both lists are announced once after the whole batch, not once per name.
    emit listAvailableSlavesChanged();
    emit listCreatedSlavesChanged();
}

QStringList ManualUpdatesSlavesEditorModel::listCreatedSlaves()
{
    QStringList result;
    for (Slave const& slave : m_slaves)
        result << QString::fromStdWString(slave.slaveObject.name);
    return result;
}

QStringList ManualUpdatesSlavesEditorModel::listAvailableSlaves()
{
    return names(m_availableSlaveTemplates);
}

void ManualUpdatesSlavesEditorModel::storeCurrentSlave()
{
    // Index -1 means no slave is loaded in the attribute editor, so nothing is written back.
    if (m_currentSlave >= 0 && m_currentSlave < int(m_slaves.size()))
        m_slaves[std::size_t(m_currentSlave)].slaveObject.attributes = m_slaveAttributesModel->getAttributeValues();
}

void ManualUpdatesSlavesEditorModel::switchToSlave(int ind)
{
    if (ind < 0 || ind >= int(m_slaves.size()))
        return;
    // The edits of the slave being left are written back before the editor is refilled; otherwise
    // they would be overwritten.
    storeCurrentSlave();
    m_currentSlave = ind;
    Slave const& slave = m_slaves[std::size_t(ind)];
    // The editor gets the additional descriptions first, then the initial ones.
    std::vector<MU::AttributeDescription> descriptions = slave.templateObject.additionalAttributes;
    descriptions.insert(descriptions.end(), slave.templateObject.initialAttributes.begin(),
                        slave.templateObject.initialAttributes.end());
    m_slaveAttributesModel->setAttributesInfo(descriptions, slave.slaveObject.attributes);
}

void ManualUpdatesSlavesEditorModel::deleteSlave(int ind)
{
    if (ind < 0 || ind >= int(m_slaves.size()))
        return;
    auto const slave = m_slaves.begin() + ind;
    // The full list is searched because a single template in use is no longer in the available
    // list.
    auto const slaveTemplate = std::find_if(m_slaveTemplates.begin(), m_slaveTemplates.end(),
                                            [&](MU::SlaveTemplateObject const& t) { return serves(t, slave->slaveObject); });
    // A slave that no template serves is kept, and the delete does nothing.
    if (slaveTemplate == m_slaveTemplates.end())
        return;
    // Only single templates were removed when taken, so only they come back, appended at the end
    // of the available list.
    if (slaveTemplate->isSingle)
        m_availableSlaveTemplates.push_back(*slaveTemplate);
    emit listAvailableSlavesChanged();
    m_slaves.erase(slave);
    emit listCreatedSlavesChanged();
    // The indices after the erased slave have shifted, so no slave stays current and the editor is
    // emptied.
    m_currentSlave = -1;
    m_slaveAttributesModel->setAttributesInfo({}, {});
}

void ManualUpdatesSlavesEditorModel::clearModel()
{
    m_slaveTemplates.clear();
    m_availableSlaveTemplates.clear();
    m_slaves.clear();
    m_currentSlave = -1;
    m_slaveAttributesModel->setAttributesInfo({}, {});
}

void ManualUpdatesSlavesEditorModel::btnSaveClicked()
{
    storeCurrentSlave();
    // With the index cleared, a later switch writes nothing back until a slave is chosen again.
    m_currentSlave = -1;
}

} // namespace velmora::ecs::gui
