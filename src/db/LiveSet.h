#pragma once

#include <QList>
#include <QMutex>
#include <QSet>

// The objects of one kind that exist right now (every query, every command of the program),
// kept by their constructors and destructors. The program's live on the interface thread;
// tests and benchmarks may make their own on another, so the set is guarded.
template <class T> class LiveSet {
public:
    void add(T* item) {
        const QMutexLocker hold(&m_lock);
        m_items.insert(item);
    }
    void remove(T* item) {
        const QMutexLocker hold(&m_lock);
        m_items.remove(item);
    }
    QList<T*> all() {
        const QMutexLocker hold(&m_lock);
        return m_items.values();
    }

private:
    QMutex m_lock;
    QSet<T*> m_items;
};
