#ifndef APP_REPORT_MODEL_ISUBJECT_H
#define APP_REPORT_MODEL_ISUBJECT_H

#include "app/report/model/IObserver.h"

#include <list>

namespace Ovrana {

// Notifies its observers in attach order; owns none of them.
template <class T> class ISubject
{
public:
    ISubject() = default;
    ISubject(const ISubject &) = delete;
    ISubject &operator=(const ISubject &) = delete;

    virtual ~ISubject()
    {
        // A copy, so an observer may detach itself while being told.
        const std::list<IObserver<T> *> observers = m_observers;
        for (IObserver<T> *observer : observers)
            observer->subjectDestroyed(this);
        m_observers.clear();
    }

    void attach(IObserver<T> *observer)
    {
        if (observer)
            m_observers.push_back(observer);
    }

    void detach(IObserver<T> *observer) { m_observers.remove(observer); }

    void notify()
    {
        const std::list<IObserver<T> *> observers = m_observers;
        for (IObserver<T> *observer : observers)
            observer->update(this);
    }

    const std::list<IObserver<T> *> &observers() const { return m_observers; }

private:
    std::list<IObserver<T> *> m_observers;
};

} // namespace Ovrana

#endif
