#pragma once
// Walks the removable media for user-chart files (".db3" anywhere in the name, any case) on a
// thread of its own and reports each at once. Links are never followed, and nothing outside the
// media root or on a memory-card mount ("/media/mmcblk…") is reported.
//
// Threads: search runs on the search thread; stopSearch is called directly from the GUI thread
// while the walk runs, so the running flag is atomic.

#include <QObject>

#include <atomic>

namespace velmora::ecs::gui {

class UserChartImportSearcher : public QObject {
    Q_OBJECT
public:
    // mediaRoot: the folder whose media are walked; the system's media root by default.
    explicit UserChartImportSearcher(QString mediaRoot = {});

signals:
    void resultFound(QString result);
    void searchFinished();

public slots:
    void search();
    void stopSearch() { m_running = false; }

private:
    void walk(QString const& root);

    QString const m_mediaRoot;
    std::atomic<bool> m_running{true};
};

} // namespace velmora::ecs::gui
