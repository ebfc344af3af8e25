#ifndef APP_REPORT_MODEL_IOBSERVER_H
#define APP_REPORT_MODEL_IOBSERVER_H

namespace Ovrana {

template <class T> class ISubject;

// Told of the changes of the subjects it is attached to; never owned by them.
template <class T> class IObserver
{
public:
    virtual ~IObserver() = default;

    virtual void update(ISubject<T> *subject) = 0;
    // The subject is going away: drop any pointer kept to it.
    virtual void subjectDestroyed(ISubject<T> *subject) { (void)subject; }
    virtual void reserved(ISubject<T> *subject) { (void)subject; }

protected:
    static T *subjectOf(ISubject<T> *subject) { return static_cast<T *>(subject); }
};

} // namespace Ovrana

#endif
