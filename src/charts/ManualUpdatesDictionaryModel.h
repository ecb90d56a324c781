#pragma once
// The object class dictionary of manual updates and user charts: the chart engine's themes, each
// with the names of the object classes that may be created in it. It is loaded off the GUI thread
// and handed to the dictionary page. `isMU` switches the whole manual-update family between ENC
// manual updates (true: the user-chart theme "Razazazs Objects" is left out) and user charts.
//
// Threads: owned and called on the GUI thread; the loading tasks run on the global pool and
// replace the dictionary under m_mutex; `isMU` is read by them without it. The destructor waits
// for loads still running (they use this object).

#include <QFuture>
#include <QMutex>
#include <QObject>
#include <QVariantMap>

#include <atomic>
#include <vector>

namespace velmora::ecs::gui {

class ManualUpdatesDictionaryModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isMU READ isMU WRITE setIsMU NOTIFY isMUChanged FINAL)
public:
    explicit ManualUpdatesDictionaryModel(QObject* parent = nullptr);
    ~ManualUpdatesDictionaryModel() override;

    bool isMU() const { return m_isMU; }
    // One load on the calling thread; false, keeping the dictionary, when the engine or its
    // manual-update manager is missing or refuses.
    bool loadMUDictionary();

signals:
    // After every load, successful or not; emitted on the pool thread.
    void dictionaryLoaded();
    void isMUChanged(bool isMU);

public slots:
    void clear();
    // Theme name to a QStringList of class names, in theme order.
    QVariantMap getDictionary();
    // Sets the mode, then loads on the pool.
    void asyncLoadDictionary(bool isMU);
    void setIsMU(bool isMU);

private:
    QMutex m_mutex;
    std::atomic<bool> m_isMU{false};
    QVariantMap m_dictionary;
    std::vector<QFuture<void>> m_loads;   // GUI thread only
};

} // namespace velmora::ecs::gui
