#pragma once
// The NAVTEX message table as the widget shows it: filtered by transmitter, frequency and
// subject texts, sorted by the role NavtexModel::sortColumn chose. Lives on the GUI thread.

#include <QSortFilterProxyModel>

namespace velmora::ecs::gui {

class NavtexSortFilterProxyModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit NavtexSortFilterProxyModel(QObject* parent = nullptr);

    // Each filter passes every row when its text is empty or tr("All"), otherwise the rows whose
    // value contains the text.
    Q_INVOKABLE void setTransmitter(QString const& newTransmitter);
    Q_INVOKABLE void setFrequency(QString const& newFrequency);
    Q_INVOKABLE void setSubject(QString const& newSubject);

protected:
    bool filterAcceptsRow(int sourceRow, QModelIndex const& sourceParent) const override;
    bool lessThan(QModelIndex const& left, QModelIndex const& right) const override;

private:
    void setFilterText(QString& filter, QString const& text);

    QString m_transmitter;
    QString m_frequency;
    QString m_subject;
};

} // namespace velmora::ecs::gui
