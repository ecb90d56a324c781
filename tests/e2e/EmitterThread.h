#pragma once
// Records on which thread a signal of a module object is emitted: its slot is connected directly.

#include <QCoreApplication>
#include <QObject>
#include <QThread>

class EmitterThread : public QObject {
    Q_OBJECT
public:
    int calls = 0;
    int offGuiThread = 0;

public slots:
    void onSignal()
    {
        ++calls;
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            ++offGuiThread;
    }
};
