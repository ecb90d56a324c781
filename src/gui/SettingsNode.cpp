/*
 * Stores a settings-tree node's id, label, page source and icon with its child list; setters write
 * only on change, and children are read by a bounds-checked index.
 */
#include "SettingsNode.h"

#include <utility>

SettingsNode::SettingsNode(QString id, QString name, QString source, QString iconSource, QObject* parent)
    : QObject(parent)
    , m_id(std::move(id))
    , m_name(std::move(name))
    , m_source(std::move(source))
    , m_iconSource(std::move(iconSource))
{
}

void SettingsNode::setName(QString const& name)
{
    // Writes emit nothing, because the properties declare no NOTIFY signal.
    if (name != m_name)
        m_name = name;
}

void SettingsNode::setSource(QString const& source)
{
    if (source != m_source)
        m_source = source;
}

void SettingsNode::setIconSource(QString const& iconSource)
{
    if (iconSource != m_iconSource)
        m_iconSource = iconSource;
}

SettingsNode* SettingsNode::getChild(uint index) const
{
    return index < getChildrenCount() ? m_childNodes.at(static_cast<int>(index)) : nullptr;
}
