#pragma once
// The operator's manuals installed beside the application, one folder per manual with its
// "meta.json" (the manual's "name") and "index.html"; published to QML as "DocsModel". Every call
// scans the help folder anew. GUI thread only.

#include <QObject>
#include <QStringList>

namespace velmora::ecs::gui {

class DocsModel : public QObject {
    Q_OBJECT
public:
    static constexpr char kHelpRoot[] = "/opt/velmora/orvane/share/help";

    explicit DocsModel(QObject* parent);

    // One "name;absolute path of index.html" per valid manual folder, folders by name ignoring case.
    Q_INVOKABLE QStringList getManuals() const;
    // The text of an HTML page of a manual, for the help view's rich-text display; empty for a
    // file that is not an HTML file inside the help folder.
    Q_INVOKABLE QString getManualPage(QString const& path) const;
};

} // namespace velmora::ecs::gui
