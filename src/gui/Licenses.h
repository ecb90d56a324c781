#pragma once
// The licence and notice texts installed with the application, for the "Software licenses" page
// (published to QML as "LicensesModel"). Files of the licence folder are listed by the caption
// their name carries; texts are read when asked for. GUI thread only.

#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

namespace velmora::ecs::gui {

class Licenses : public QObject {
    Q_OBJECT
public:
    // The licence folder is this path followed by the application's display name.
    static constexpr char kLicensesRoot[] = "/opt/velmora/orvane/share/licenses/";

    explicit Licenses(QObject* parent);

    // Appends the licence files of `path`; false when the folder is missing.
    bool loadLicenses(QString const& path);

public slots:
    QStringList getLicensesNames() const;
    QString getLicense(QString lic_name) const;
    QString getFirstLicenseText() const;

signals:
    void licensesLoaded();

private:
    // Pairs of (caption shown, absolute path of the file), in folder order.
    QVector<QPair<QString, QString>> m_licenses;
};

} // namespace velmora::ecs::gui
